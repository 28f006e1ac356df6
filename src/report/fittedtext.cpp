#include "report/fittedtext.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>

std::vector<int> FittedAdvances(std::vector<int> advances, int target) {
  const long long count = static_cast<long long>(advances.size());
  if (count == 0)
    return advances;
  long long total = 0;
  for (int a : advances)
    total += a;
  const long long d = total - target;
  if (d == 0)
    return advances;
  const int step = d > 0 ? -1 : 1;
  const long long n = d > 0 ? d : -d;
  const long long whole = n / count; // passes that change every advance
  const long long rest = n % count;
  if (whole)
    for (int &a : advances)
      a += static_cast<int>(step * whole);
  for (long long f = 0; f < rest; ++f) {
    const auto i = static_cast<size_t>(std::nearbyint(static_cast<double>(count) * f / rest));
    advances[i] += step;
  }
  return advances;
}

bool NeedsWholeShaping(const QString &text) {
  if (text.isRightToLeft())
    return true;
  for (const QChar c : text) {
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Unknown: break;
    default: return true;
    }
  }
  return false;
}

void DrawFittedText(QPainter &painter, int x, int y, const QString &text, int baseline, int target) {
  if (text.isEmpty() || target <= 0)
    return;
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double baselineY = static_cast<double>(y) + baseline;
  if (NeedsWholeShaping(text)) {
    const double natural = metrics.horizontalAdvance(text);
    if (natural <= 0)
      return;
    painter.save();
    painter.translate(x, baselineY);
    painter.scale(target / natural, 1.0);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
    return;
  }
  // Whole characters (graphemes) with integer advances that add up to the
  // rounded natural width.
  std::vector<QString> pieces;
  std::vector<int> advances;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int start = 0;
  double exact = 0;
  int rounded = 0;
  for (int end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
    pieces.push_back(text.mid(start, end - start));
    exact += metrics.horizontalAdvance(pieces.back());
    const int next = static_cast<int>(std::lround(exact));
    advances.push_back(next - rounded);
    rounded = next;
    start = end;
  }
  advances = FittedAdvances(std::move(advances), target);
  double pen = x;
  for (size_t i = 0; i < pieces.size(); ++i) {
    painter.drawText(QPointF(pen, baselineY), pieces[i]);
    pen += advances[i];
  }
}

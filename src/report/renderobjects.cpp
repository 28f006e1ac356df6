#include "report/renderobjects.h"
#include "report/fontmapping.h"
#include "report/imagecache.h"
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

void TPage::Build(TRenderRect &rect, const void *) {
  rect.SetFont(QStringLiteral("Arial"), 0, 12, 0);
}

TColor Lighten(TColor c) {
  return ((c >> 1) & 0x7F7F7Fu) | 0x808080u | (c & 0xFF000000u);
}

TTextSize MeasureText(const QString &text, const QString &fontName, int style, int pointSize) {
  // Measured at a large pixel size so hinting does not distort the width.
  constexpr double PixelsPerPoint = 10;
  // Reports measure thousands of runs in a few fonts: keep their metrics.
  static QHash<QString, QFontMetricsF> cache;
  const QString key = QStringLiteral("%1|%2|%3").arg(fontName).arg(style).arg(pointSize);
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() > 64)
      cache.clear();
    it = cache.insert(
        key, QFontMetricsF(ReportFont(fontName, style, static_cast<int>(pointSize * PixelsPerPoint))));
  }
  const QFontMetricsF &metrics = *it;
  const double mmPerPixel = 25.4 / 72.0 / PixelsPerPoint;
  return {static_cast<float>(metrics.horizontalAdvance(text) * mmPerPixel),
          static_cast<float>(metrics.height() * mmPerPixel)};
}

TRenderRect::TRenderRect(TRenderRect *parent, const void *data, TDisplayListBuilder *builder)
    : Parent(parent), Data(data), Builder(builder) {
  if (parent)
    parent->m_children.push_back(this);
}

TRenderRect::~TRenderRect() {
  while (!m_children.empty())
    delete m_children.back(); // unlinks itself
  if (Parent) {
    auto &siblings = Parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
}

void TRenderRect::SetFont(const QString &name, int style, int size, TColor color) {
  FontName = name;
  FontStyle = style;
  FontSize = size;
  FontColor = color;
}

TDisplayListEntry &TRenderRect::Append(std::unique_ptr<TDisplayListEntry> entry) {
  if (!DisplayList)
    DisplayList = std::make_unique<TDisplayList>();
  DisplayList->push_back(std::move(entry));
  return *DisplayList->back();
}

TDisplayListEntry &TRenderRect::AddText(const QString &text) {
  auto e = std::make_unique<TDisplayListEntry>();
  e->Text = text;
  e->FontName = FontName;
  e->FontStyle = FontStyle;
  e->FontSize = FontSize;
  e->Color = FontColor;
  const TTextSize size = MeasureText(text, FontName, FontStyle, FontSize);
  e->Width = size.Width;
  e->Height = size.Height;
  e->Baseline = 0.75f * e->Height;
  return Append(std::move(e));
}

TDisplayListEntry &TRenderRect::AddTab(float position) {
  auto e = std::make_unique<TDisplayListEntry>();
  e->IsTab = true;
  e->TabPosition = position;
  e->Text = QString::number(position);
  return Append(std::move(e));
}

void TRenderRect::SetImage(const QString &key, const QImage &bitmap) {
  Frame.ImageKey = key;
  Frame.BackgroundVisible = true;
  Frame.HasImage = true;
  if (!key.isEmpty()) {
    ImageCache().Remove(key);
    ImageCache().Add(key, bitmap);
  }
}

void TRenderRect::ReleaseDisplayLists() {
  DisplayList.reset();
  for (TRenderRect *c : m_children)
    c->ReleaseDisplayLists();
}

namespace {
bool Overlaps(float l1, float t1, float w1, float h1, const TRenderRect &b) {
  return l1 + w1 > b.Left && b.Left + b.Width > l1 && t1 + h1 > b.Top && b.Top + b.Height > t1;
}

// The flow cursor of one rectangle's layout.
struct TFlow {
  const TRenderRect &Owner;
  float X = 0, Y = 0, H = 0;

  void BreakLine() {
    X = 0;
    Y += H;
    H = 0;
  }
  // The first obstacle overlapping the box, or none.
  const TRenderRect *Obstacle(float l, float t, float w, float h) const {
    for (int i = 0; i < Owner.ChildCount(); ++i) {
      const TRenderRect *c = Owner.Child(i);
      if (c->Kind == KindObstacle && Overlaps(l, t, w, h, *c))
        return c;
    }
    return nullptr;
  }
  void SkipObstacle(const TRenderRect &o) {
    X = o.Left + o.Width + 0.01f;
    H = o.Top + o.Height - Y;
  }
};
} // namespace

void TRenderRect::Layout() {
  if (!DisplayList && Builder)
    Builder->Build(*this, Data);
  if (OnLayout)
    OnLayout(*this);
  TFlow flow{*this};
  for (TRenderRect *c : m_children) {
    if (c->Kind == KindBlock) {
      c->Left = 0;
      c->Top = flow.Y;
      c->Width = Width;
      c->Layout();
      flow.Y += c->Height;
    } else if (c->Kind == KindFree || c->Kind == KindObstacle) {
      c->Layout();
    }
  }
  for (TRenderRect *c : m_children) {
    if (c->Kind != KindFlow)
      continue;
    for (;;) {
      if (flow.X + c->Width > Width)
        flow.BreakLine();
      c->Left = flow.X;
      c->Top = flow.Y;
      const TRenderRect *o = flow.Obstacle(c->Left, c->Top, c->Width, c->Height);
      if (!o)
        break;
      flow.SkipObstacle(*o);
    }
    c->Layout();
    flow.X += c->Width;
    flow.H = std::max(flow.H, c->Height);
  }
  if (DisplayList) {
    for (const auto &e : *DisplayList) {
      for (;;) {
        e->Left = flow.X;
        if (e->IsTab)
          e->Width = std::max(0.0f, e->TabPosition - e->Left);
        if (flow.X + e->Width > Width)
          flow.BreakLine();
        e->Left = flow.X;
        e->Top = flow.Y;
        const TRenderRect *o = flow.Obstacle(e->Left, e->Top, e->Width, e->Height);
        if (!o)
          break;
        flow.SkipObstacle(*o);
      }
      flow.X = e->Left + e->Width;
      flow.H = std::max(flow.H, e->Height);
    }
  }
  if (!FixedHeight)
    Height = flow.Y + flow.H;
}

/*
 * Walks a benchmark file number by number, since nothing in it tells where a given problem starts:
 * the problems before the wanted one are read and checked but not kept, and what follows it is not
 * looked at. Only the wanted problem adds a container and items to the document. Every number
 * comes through one token reader, so the reads must stay in the file's order. Malformed input
 * throws, possibly after the container and some items have been added.
 */
#include "formats/brproblem.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/packagecap.h"
#include "model/xmlreader.h"
#include <QByteArrayList>

namespace {

// simplified() turns line breaks and runs of blanks into single spaces, so how the numbers are
// spread over lines does not matter. An empty text still splits into one empty piece, which is
// dropped.
class TTokens {
public:
  explicit TTokens(const QByteArray &text) {
    for (const QByteArray &t : text.simplified().split(' '))
      if (!t.isEmpty())
        m_tokens << t;
  }
  // Takes the next number and steps past it; what only words the message at the end of the file. A
  // number too large for long long fails the conversion and throws like any other bad token.
  long long Next(const char *what) {
    if (m_pos >= m_tokens.size())
      throw EQuoltError(
          QStringLiteral("The benchmark file ends too early (expected %1).").arg(QLatin1String(what)));
    bool ok = false;
    const long long v = m_tokens[m_pos].toLongLong(&ok);
    if (!ok)
      throw EQuoltError(
          QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(m_tokens[m_pos])));
    ++m_pos;
    return v;
  }

private:
  QList<QByteArray> m_tokens;
  qsizetype m_pos = 0;
};

// A size in cm from the file, checked and turned into mm.
float Millimetres(long long cm, const char *what) {
  // Checked in cm before the multiplication: the largest size, 100000 cm, becomes 1000000 mm,
  // which a float still holds exactly.
  if (cm <= 0 || cm > 100000)
    throw EQuoltError(
        QStringLiteral("The benchmark file has an impossible %1: %2").arg(QLatin1String(what)).arg(cm));
  return static_cast<float>(cm * 10);
}

} // namespace

void ReadBRProblem(const QString &fileName, int problem, TDocument &doc,
                   std::vector<std::uint8_t> *directions) {
  TTokens tokens(ReadWholeFile(fileName, MaxDocumentBytes));
  const long long count = tokens.Next("the number of problems");
  // A count of 0 or less refuses every problem number here.
  if (problem < 1 || problem > count)
    throw EQuoltError(QStringLiteral("The file holds problems 1 to %1, not %2.").arg(count).arg(problem));
  for (long long p = 1; p <= problem; ++p) {
    // The number and the seed are read only to step over them; problems are counted by position.
    tokens.Next("a problem number");
    tokens.Next("a seed");
    const float length = Millimetres(tokens.Next("a length"), "container length");
    const float width = Millimetres(tokens.Next("a width"), "container width");
    const float height = Millimetres(tokens.Next("a height"), "container height");
    const long long types = tokens.Next("the number of box types");
    if (types < 0 || types > 10000)
      throw EQuoltError(
          QStringLiteral("The benchmark file has an impossible number of box types: %1").arg(types));
    if (p == problem) {
      TContainer *c = doc.Containers.AddNew();
      c->Width = width, c->Height = height, c->Length = length;
      c->Description = QStringLiteral("Container #1");
      c->TypeName = QStringLiteral("Benchmark container");
    }
    long long total = 0;
    for (long long t = 0; t < types; ++t) {
      const long long index = tokens.Next("a box type index");
      float d[3];
      bool vertical[3];
      for (int k = 0; k < 3; ++k) {
        d[k] = Millimetres(tokens.Next("a box dimension"), "box dimension");
        vertical[k] = tokens.Next("an orientation flag") != 0;
      }
      const long long quantity = tokens.Next("a quantity");
      if (quantity < 0 || quantity > kPackageCap)
        throw EQuoltError(QStringLiteral("The benchmark file has an impossible quantity: %1").arg(quantity));
      // Skipped only after the whole type is read, so the next read starts at the next type.
      if (p != problem)
        continue;
      total += quantity;
      // Each type may pass its own check and the sum still be too large, so the sum is checked
      // before the item is made.
      if (total > kPackageCap)
        throw EQuoltError(
            QStringLiteral("Problem %1 has more than %2 packages; that is more than one plan may hold.")
                .arg(problem)
                .arg(kPackageCap));
      auto *item = new TPackingListItem(&doc.PackingList);
      item->Description = QStringLiteral("Box type %1").arg(index);
      item->ColorIndex = static_cast<int>(t % 5);
      // The one side that may stand vertical, or -1 when none or several may: flags 0 0 1 give 2,
      // flags 1 1 0 give -1.
      const int upright = vertical[0] + vertical[1] + vertical[2] == 1 ? (vertical[0]   ? 0
                                                                          : vertical[1] ? 1
                                                                                        : 2)
                                                                       : -1;
      if (upright >= 0) {
        item->Height = d[upright];
        // The other two sides follow in a circle: upright 1 gives Height d[1], Width d[2] and
        // Depth d[0].
        item->Width = d[(upright + 1) % 3];
        item->Depth = d[(upright + 2) % 3];
        item->Flags = NoTilt;
        if (directions)
          directions->push_back(0b000011);
      } else {
        // The second dimension becomes the height, so its flag sets the bits of directions 0 and
        // 1: flags 1 1 0 give 0b001111.
        item->Width = d[0], item->Height = d[1], item->Depth = d[2];
        // Directions 0 and 1 keep the height upright, 2 and 3 the width, 4 and 5 the depth.
        if (directions)
          directions->push_back(static_cast<std::uint8_t>(
              (vertical[1] ? 0b000011 : 0) | (vertical[0] ? 0b001100 : 0) | (vertical[2] ? 0b110000 : 0)));
      }
      item->SetQuantity(static_cast<int>(quantity));
    }
  }
}

/*
 * Decodes a binary pattern record by record and lays out each block before reading the next.
 * ReadPatternBytes checks the header sizes before adding a container, then loops until the bytes
 * run out or a name length of 0 ends the list. ReadBlock turns one record into a TBlock without
 * touching the document; PlaceBlock then charges the budget, finds or creates the item and builds
 * a grid of packages. Reads share one position, so fields must be taken in file order.
 */
#include "formats/patternfile.h"
#include "formats/codepage.h"
#include "formats/packagebudget.h"
#include "model/document.h"
#include "model/errors.h"
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Sizes and positions above this (cm) are no freight: 10 km.
constexpr float kMaxCentimetres = 1e6f;

// Keeps a reference, not a copy: the byte array must outlive the reader.
class TPatternReader {
public:
  explicit TPatternReader(const QByteArray &bytes) : m_bytes(bytes) {}

  bool AtEnd() const { return m_pos >= m_bytes.size(); }
  quint16 Word() { return qFromLittleEndian<quint16>(Take(2)); }
  qint32 Long() { return qFromLittleEndian<qint32>(Take(4)); }
  float Single() {
    const quint32 raw = qFromLittleEndian<quint32>(Take(4));
    float v;
    std::memcpy(&v, &raw, sizeof v);
    return v;
  }
  void Skip(qsizetype n) { Take(n); }
  QString Name(quint16 length) { return FromWindows1252(QByteArray(Take(length), length)); }

private:
  const char *Take(qsizetype n) {
    // Comparing n with what is left avoids a sum that could overflow. A failed read leaves m_pos
    // at the start of the field, the byte the message names.
    if (m_bytes.size() - m_pos < n)
      throw EQuoltError(QStringLiteral("the file ends in the middle of a record (byte %1)").arg(m_pos));
    const char *p = m_bytes.constData() + m_pos;
    m_pos += n;
    return p;
  }
  const QByteArray &m_bytes;
  qsizetype m_pos = 0;
};

// A length in cm from the file, turned into mm; a size must be above 0, a
// position may be 0.
float Millimetres(float cm, bool size, const char *what) {
  // The finite test is needed because a NaN would pass every comparison after it. An accepted 120
  // cm returns 1200.
  if (!std::isfinite(cm) || cm < 0 || (size && cm == 0) || cm > kMaxCentimetres)
    throw EQuoltError(QStringLiteral("'%1' is not a valid %2").arg(cm).arg(QLatin1String(what)));
  return cm * 10;
}

struct TBlock {
  QString Name;
  float Depth = 0, Width = 0, Height = 0, Weight = 0;
  std::uint8_t Flags = 0;
  int ItemNumber = 0, Orientation = 0;
  int Count[3] = {0, 0, 0};
  float Position[3] = {0, 0, 0};
};

// After the name a record takes 56 bytes, including the 2 and 12 skipped ones; reading more or
// fewer would shift every later record.
TBlock ReadBlock(TPatternReader &in, quint16 nameLength) {
  TBlock b;
  b.Name = in.Name(nameLength);
  b.Depth = Millimetres(in.Single(), true, "package depth");
  b.Width = Millimetres(in.Single(), true, "package width");
  b.Height = Millimetres(in.Single(), true, "package height");
  b.Weight = in.Single();
  if (!std::isfinite(b.Weight) || b.Weight < 0 || b.Weight > 1e9f)
    throw EQuoltError(QStringLiteral("'%1' is not a valid package weight").arg(b.Weight));
  b.Flags = in.Long() == 65535 ? NoTilt : 0;
  in.Skip(2);
  b.ItemNumber = in.Word();
  b.Orientation = in.Word();
  for (int &c : b.Count)
    c = in.Word();
  for (float &p : b.Position)
    p = Millimetres(in.Single(), false, "block position");
  in.Skip(12);
  return b;
}

// The item a block's packages belong to. A block that would change the size,
// tilt rule or weight of an item already holding packages gets an item of its
// own, so that packages already laid out keep their shape.
TPackingListItem *ItemForBlock(TPackingList &list, const TBlock &b, TPackageBudget &budget) {
  // File numbers start at 1, so 0 becomes -1 and finds no item. With two items listed, number 3
  // gives index 2, also out of range, and leads to a new item.
  const int index = b.ItemNumber - 1;
  TPackingListItem *item = index >= 0 && index < list.Count() ? list[index] : nullptr;
  // Exact float comparison works because equal file values give equal floats. An item without
  // packages may be rewritten, as nothing laid out depends on it.
  const bool fits = item && ((item->Width == b.Width && item->Height == b.Height && item->Depth == b.Depth &&
                              item->Flags == b.Flags && item->Weight == b.Weight) ||
                             item->Quantity() == 0);
  if (!fits) {
    budget.TakeItem();
    item = new TPackingListItem(&list);
    item->ColorIndex = list.Count() - 1;
  }
  item->Description = b.Name;
  item->Width = b.Width, item->Height = b.Height, item->Depth = b.Depth;
  item->Weight = b.Weight, item->Flags = b.Flags;
  return item;
}

// Applies an orientation code to a new package; each step only if allowed.
void Orient(TPackage &p, int code) {
  switch (code) {
  case 1: p.Turn(); break;
  case 3: p.TiltSideways(), p.TiltInLine(); break;
  case 4: p.TiltInLine(); break;
  case 5: p.TiltSideways(); break;
  case 6: p.TiltSideways(), p.Turn(); break;
  default: break;
  }
}

void PlaceBlock(TDocument &doc, const TBlock &b, TPackageBudget &budget) {
  // Widened before multiplying: 65535 * 65535 is 4294836225, already past an int. Charging the
  // budget before looking up the item means a block refused here changes no item.
  const qint64 packages = qint64(b.Count[0]) * b.Count[1] * b.Count[2];
  budget.TakePackages(packages);
  TPackingListItem *item = ItemForBlock(doc.PackingList, b, budget);
  // With one count 0 the other two could still spin 65535² empty loops.
  if (packages == 0)
    return;
  TContainer *container = doc.Containers[0];
  for (int ix = 0; ix < b.Count[0]; ++ix)
    for (int iy = 0; iy < b.Count[1]; ++iy)
      for (int iz = 0; iz < b.Count[2]; ++iz) {
        auto *p = new TPackage(item, container);
        // Oriented before it is placed, because the extents below set the grid's step. With an
        // extent of 400 and a block position of 100, ix 2 lands at 900.
        Orient(*p, b.Orientation);
        p->X = p->ExtentX() * ix + b.Position[0];
        p->Y = p->ExtentY() * iy + b.Position[1];
        p->Z = p->ExtentZ() * iz + b.Position[2];
      }
}

} // namespace

void ReadPatternBytes(const QByteArray &bytes, TDocument &doc) {
  TPatternReader in(bytes);
  const QString name = in.Name(in.Word());
  const float length = Millimetres(in.Single(), true, "container length");
  const float width = Millimetres(in.Single(), true, "container width");
  const float height = Millimetres(in.Single(), true, "container height");
  in.Skip(10);
  doc.Containers.AddNew();
  TContainer *first = doc.Containers[0];
  first->Description = name;
  first->TypeName.clear();
  first->Length = length, first->Width = width, first->Height = height;
  TPackageBudget budget(doc.PackingList);
  while (!in.AtEnd()) {
    const quint16 nameLength = in.Word();
    if (nameLength == 0)
      break;
    PlaceBlock(doc, ReadBlock(in, nameLength), budget);
  }
}

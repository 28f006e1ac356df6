/*
 * Builds an Excel 97 workbook in memory as a stream of BIFF records and wraps it in a compound
 * file. The stream holds the workbook globals with the table of shared texts, then the records of
 * the one sheet. Text cells store only an index into that table, so SheetToXls collects the
 * distinct texts before writing anything. The sheet's offset stands near the start but is known
 * only once the table is written, so it is filled in afterwards.
 */
#include "formats/xlsexport.h"
#include "formats/compoundfile.h"
#include "model/errors.h"
#include "model/xmlwriter.h"
#include <QHash>
#include <QtEndian>

namespace {
// The most data bytes one record may carry, its four header bytes not counted.
constexpr int kMaxRecordData = 8224;
constexpr int kMaxXlsRows = 65536;
constexpr int kCellXf = 15; // the first cell format after the 15 style formats

// Appends little-endian values and frames them as records. Only the latest length position is
// remembered, so records cannot be nested and each Begin needs its End before the next.
class TBiff {
public:
  QByteArray Bytes;
  void U8(int v) { Bytes.append(char(v)); }
  void U16(int v) {
    char b[2];
    qToLittleEndian(quint16(v), b);
    Bytes.append(b, 2);
  }
  void U32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    Bytes.append(b, 4);
  }
  void F64(double v) {
    char b[8];
    qToLittleEndian(v, b);
    Bytes.append(b, 8);
  }
  void Raw(std::initializer_list<int> bytes) {
    for (int b : bytes)
      U8(b);
  }
  // Starts a record; End fills in its length.
  void Begin(int type) {
    U16(type);
    m_lengthAt = Bytes.size();
    U16(0);
  }
  // The length leaves out the type and the length field itself: a record with two data bytes at
  // the start of the stream has its length at 2 and ends at 6, and 6 - 2 - 2 = 2.
  void End() { qToLittleEndian(quint16(Bytes.size() - m_lengthAt - 2), Bytes.data() + m_lengthAt); }
  qsizetype RecordData() const { return Bytes.size() - m_lengthAt - 2; }
  void Record(int type, std::initializer_list<int> bytes) {
    Begin(type);
    Raw(bytes);
    End();
  }

private:
  qsizetype m_lengthAt = 0;
};

// Opens a substream: kind is 0x05 for the globals and 0x10 for the sheet. Each is closed by an
// empty 0x000A record.
void Bof(TBiff &b, int kind) {
  b.Record(0x0809, {0x00, 0x06, kind, 0x00, 0xBB, 0x0D, 0xCC, 0x07, 0, 0, 0, 0, 0x06, 0, 0, 0});
}

// Shared strings, split into continuation records where one is full; a
// string's characters may run on in the next record behind a flags byte.
void SharedStrings(TBiff &b, const QStringList &strings, quint32 total) {
  b.Begin(0x00FC);
  b.U32(total);
  b.U32(quint32(strings.size()));
  for (const QString &s : strings) {
    // Some readers take a text from two records at most: one that would run
    // into a third starts a record of its own.
    const qsizetype bytes = 3 + 2 * s.size();
    // The three bytes before the characters must not be split from the first character, hence 3 +
    // 2 = 5. Two records hold 2 * 8224 bytes less the repeated flags byte, 16447: a text of 8000
    // characters needs 16003, so after 500 bytes already used it starts a new record.
    if (b.RecordData() + 5 > kMaxRecordData || b.RecordData() + bytes > 2 * kMaxRecordData - 1)
      b.End(), b.Begin(0x003C);
    b.U16(int(s.size()));
    b.U8(0x01); // UTF-16
    for (QChar c : s) {
      if (b.RecordData() + 2 > kMaxRecordData) {
        b.End(), b.Begin(0x003C);
        // Repeated only when a text is split; a record that begins with a new text has no such
        // extra byte.
        b.U8(0x01);
      }
      b.U16(c.unicode());
    }
  }
  b.End();
}

void Globals(TBiff &b, const QString &sheetName, qsizetype &sheetOffsetAt) {
  Bof(b, 0x05);
  b.Record(0x0042, {0xB0, 0x04}); // code page: UTF-16
  b.Record(0x003D, {0, 0, 0, 0, 0x00, 0x40, 0x00, 0x20, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 0x02});
  for (int i = 0; i < 4; ++i)
    b.Record(0x0031,
             {0xC8, 0, 0, 0, 0xFF, 0x7F, 0x90, 0x01, 0, 0, 0, 0, 0, 0, 5, 0, 'A', 'r', 'i', 'a', 'l'});
  // Formats are numbered by their order here, so the cell format must come last to get the number
  // kCellXf.
  for (int i = 0; i < 16; ++i) {
    const bool style = i < kCellXf;
    b.Record(0x00E0,
             {0, 0, 0,    0,   style ? 0xF5 : 0x01, style ? 0xFF : 0x00, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0, 0, 0xC0, 0x20});
  }
  b.Record(0x0293, {0x00, 0x80, 0x00, 0xFF});
  b.Begin(0x0085);
  // Remembers where the sheet's offset belongs; the zero written here is replaced by SheetToXls.
  sheetOffsetAt = b.Bytes.size();
  b.U32(0);
  b.U8(0), b.U8(0);
  const QString name = sheetName.left(31);
  b.U8(int(name.size()));
  b.U8(0x01);
  for (QChar c : name)
    b.U16(c.unicode());
  b.End();
}
} // namespace

QByteArray SheetToXls(const TSheet &sheet) {
  if (sheet.Rows.size() > kMaxXlsRows)
    throw EQuoltError(
        QStringLiteral("an Excel 97 workbook holds at most %1 rows; save as .xlsx").arg(kMaxXlsRows));
  QStringList strings;
  QHash<QString, quint32> index;
  quint32 total = 0;
  int columns = 0;
  for (const QVariantList &row : sheet.Rows) {
    columns = std::max(columns, int(row.size()));
    for (const QVariant &cell : row)
      if (cell.typeId() == QMetaType::QString) {
        // Counts every text cell, while strings keeps each text once: "A", "B", "A" gives a total
        // of 3, two strings, and index 0 for the third cell.
        ++total;
        const QString s = cell.toString();
        if (!index.contains(s))
          index.insert(s, quint32(strings.size())), strings << s;
      }
  }
  TBiff b;
  qsizetype sheetOffsetAt = 0;
  Globals(b, sheet.Name.isEmpty() ? QStringLiteral("Sheet1") : sheet.Name, sheetOffsetAt);
  SharedStrings(b, strings, total);
  b.Record(0x000A, {});
  // The next byte written is the sheet's first, so the current size is its offset. Nothing may be
  // appended between this line and Bof.
  qToLittleEndian(quint32(b.Bytes.size()), b.Bytes.data() + sheetOffsetAt);

  Bof(b, 0x10);
  b.Begin(0x0200);
  // The used area: first row and one past the last, then the same for columns, which is why the
  // longest row counts.
  b.U32(0), b.U32(quint32(sheet.Rows.size())), b.U16(0), b.U16(columns), b.U16(0);
  b.End();
  b.Record(0x023E, {0xB6, 0x06, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Texts go out as table indexes and other valid values as doubles; an invalid variant is an
  // empty cell and gets no record.
  for (int r = 0; r < sheet.Rows.size(); ++r)
    for (int c = 0; c < sheet.Rows[r].size(); ++c) {
      const QVariant &cell = sheet.Rows[r][c];
      if (cell.typeId() == QMetaType::QString) {
        b.Begin(0x00FD);
        b.U16(r), b.U16(c), b.U16(kCellXf), b.U32(index.value(cell.toString()));
        b.End();
      } else if (cell.isValid()) {
        b.Begin(0x0203);
        b.U16(r), b.U16(c), b.U16(kCellXf), b.F64(cell.toDouble());
        b.End();
      }
    }
  b.Record(0x000A, {});
  return CompoundFileWithStream(QStringLiteral("Workbook"), b.Bytes);
}

// The bytes are complete before the file is touched, so a sheet with too many rows leaves an
// existing file as it was.
void WriteXls(const TSheet &sheet, const QString &fileName) {
  WriteFileSafely(fileName, SheetToXls(sheet));
}

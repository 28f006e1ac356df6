/*
 * Unpacks a zip archive held in memory and turns the XML parts inside it into a workbook of sheets
 * and cells. ReadXlsxBytes drives the work: SheetParts pairs sheet names with part paths,
 * SharedStrings loads the common text table, and ReadSheet fills one sheet at a time, looking
 * texts up by index, which is why the table must come first. ReadPart does the unpacking for all
 * of them and charges one shared budget. The XML loops stop at an error just as they do at the
 * end, so CheckXml has to run before their result counts.
 */
#include "formats/xlsxreader.h"
#include "model/errors.h"
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <zip.h>

namespace {

using TZip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// Many parts each just under the bound must not add up to hours of
// unpacking: all parts together get twice the bound of one.
struct TUnpackBudget {
  // Starts at 200,000,000 bytes. ReadPart takes off what it unpacks, so one object must serve a
  // whole workbook for the sum to hold.
  qint64 Left = 2 * MaxXlsxPartBytes;
};

// The archive reads straight from the caller's bytes without a copy, so they must stay alive and
// unchanged until the returned handle is gone. The handle discards rather than closes, as nothing
// is to be written back.
TZip OpenArchive(const QByteArray &bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    // The message belongs to the error object and has to be copied before zip_error_fini releases
    // it.
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    // A successful open hands the source over to the archive; after a failed one it is still ours
    // to free.
    if (source)
      zip_source_free(source);
    zip_error_fini(&error);
    throw EQuoltError(QStringLiteral("not an Excel workbook (.xlsx): %1").arg(why));
  }
  zip_error_fini(&error);
  return TZip(archive, zip_discard);
}

// The part unpacked, read in chunks so that a size the archive misstates
// cannot make it larger than the bound. Empty when the part is missing and
// optional.
QByteArray ReadPart(zip_t *archive, const QString &name, bool optional, TUnpackBudget &budget) {
  const QByteArray utf8 = name.toUtf8();
  // Part names are matched without regard to case, so "xl/SharedStrings.xml" is found as well.
  const zip_int64_t at = zip_name_locate(archive, utf8.constData(), ZIP_FL_NOCASE);
  if (at < 0) {
    if (optional)
      return {};
    throw EQuoltError(QStringLiteral("the workbook has no part \"%1\"").arg(name));
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Refuses an oversized part before any unpacking. The claimed size may be absent or wrong, so
  // the loop below counts the real bytes again.
  if (zip_stat_index(archive, zip_uint64_t(at), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
      stat.size > zip_uint64_t(MaxXlsxPartBytes))
    throw EQuoltError(QStringLiteral("the part \"%1\" claims %2 bytes unpacked, more than %3")
                          .arg(name)
                          .arg(stat.size)
                          .arg(MaxXlsxPartBytes));
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, zip_uint64_t(at), 0),
                                                          zip_fclose);
  if (!file)
    throw EQuoltError(QStringLiteral("the part \"%1\" cannot be unpacked: %2")
                          .arg(name, QString::fromUtf8(zip_strerror(archive))));
  QByteArray bytes;
  char chunk[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
    if (n < 0)
      throw EQuoltError(QStringLiteral("the part \"%1\" is damaged: %2")
                            .arg(name, QString::fromUtf8(zip_file_strerror(file.get()))));
    if (n == 0)
      break;
    // Both bounds are tested before the chunk is appended, so the buffer never grows past the
    // limit of one part.
    if (bytes.size() + n > MaxXlsxPartBytes)
      throw EQuoltError(
          QStringLiteral("the part \"%1\" unpacks to more than %2 bytes").arg(name).arg(MaxXlsxPartBytes));
    // The budget is the caller's and stays reduced after the return: a part that two sheets name
    // is unpacked twice and charged twice.
    if ((budget.Left -= n) < 0)
      throw EQuoltError(
          QStringLiteral("the workbook unpacks to more than %1 bytes").arg(2 * MaxXlsxPartBytes));
    bytes.append(chunk, qsizetype(n));
  }
  return bytes;
}

void CheckXml(const QXmlStreamReader &xml, const QString &part) {
  if (xml.hasError())
    throw EQuoltError(QStringLiteral("the part \"%1\" is no valid XML: %2 (line %3)")
                          .arg(part, xml.errorString())
                          .arg(xml.lineNumber()));
}

// The text of every <t> inside the current element (rich text runs joined,
// phonetic hints left out), up to its end.
QString InnerText(QXmlStreamReader &xml) {
  QString text;
  int phonetic = 0;
  const QStringView end = xml.name();
  // A copy, because the name is a view into the reader and does not outlive the next readNext.
  const QString endName = end.toString();
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
      ++phonetic;
    else if (xml.isEndElement() && xml.name() == QLatin1String("rPh"))
      --phonetic;
    else if (xml.isStartElement() && xml.name() == QLatin1String("t") && phonetic == 0) {
      // Reads past the closing tag of the run, so the loop goes on behind it. Runs "ab" and "cd"
      // give "abcd".
      text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
      if (text.size() > TSheet::MaxTextLength)
        throw EQuoltError(QStringLiteral("a text holds more than %1 characters").arg(TSheet::MaxTextLength));
    } else if (xml.isEndElement() && xml.name() == endName)
      break;
  }
  return text;
}

QStringList SharedStrings(const QByteArray &bytes) {
  QStringList strings;
  if (bytes.isEmpty())
    return strings; // a workbook without texts may leave the part out
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
      if (strings.size() >= TSheet::MaxCells)
        throw EQuoltError(QStringLiteral("more than %1 shared strings").arg(TSheet::MaxCells));
      // An entry without text is kept as an empty string: cells refer to entries by position, and
      // skipping one would shift all that follow.
      strings << InnerText(xml);
    }
  }
  CheckXml(xml, QStringLiteral("xl/sharedStrings.xml"));
  return strings;
}

struct TSheetPart {
  QString Name, Path;
};

// The worksheets in workbook order with the parts that hold them.
QList<TSheetPart> SheetParts(zip_t *archive, TUnpackBudget &budget) {
  QHash<QString, QString> targets;
  // Without this part the map stays empty and each sheet gets its path from the fallback below.
  const QByteArray relations = ReadPart(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), true, budget);
  if (!relations.isEmpty()) {
    QXmlStreamReader xml(relations);
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
        QString target = xml.attributes().value(QLatin1String("Target")).toString();
        // Targets are relative to "xl/" unless they start with a slash: "worksheets/sheet1.xml"
        // and "/xl/worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml", the form in
        // which the archive is searched.
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
      }
    CheckXml(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
  }
  QList<TSheetPart> parts;
  QXmlStreamReader xml(ReadPart(archive, QStringLiteral("xl/workbook.xml"), false, budget));
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
      if (parts.size() >= TWorkbook::MaxSheets)
        throw EQuoltError(QStringLiteral("more than %1 sheets").arg(TWorkbook::MaxSheets));
      QString id;
      // The relationship id carries a namespace prefix, as in "r:id". Comparing the local name
      // finds it under whatever prefix the file chose, and "sheetId" does not match.
      for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == QLatin1String("id"))
          id = a.value().toString();
      // Guesses the path by position when the id leads nowhere: the third sheet is looked for in
      // "xl/worksheets/sheet3.xml". If that part is missing too, ReadPart throws.
      const QString fallback = QStringLiteral("xl/worksheets/sheet%1.xml").arg(parts.size() + 1);
      parts.append({xml.attributes().value(QLatin1String("name")).toString(), targets.value(id, fallback)});
    }
  CheckXml(xml, QStringLiteral("xl/workbook.xml"));
  return parts;
}

// "BC12" as row 11, column 54 (from 0); false for anything else.
bool ParseReference(QStringView ref, qint64 &row, qint64 &column) {
  qsizetype i = 0;
  qint64 c = 0, r = 0;
  for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i) {
    // Base 26 with digits 1 to 26 and no zero: "BC" is 2 * 26 + 3 = 55, which becomes column 54 at
    // the end.
    c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    // A fourth letter ends the attempt. With at most three letters and seven digits neither number
    // can overflow.
    if (i >= 3)
      return false;
  }
  const qsizetype digits = ref.size() - i;
  if (c == 0 || digits == 0 || digits > 7)
    return false;
  for (; i < ref.size(); ++i) {
    if (ref[i] < QLatin1Char('0') || ref[i] > QLatin1Char('9'))
      return false;
    r = r * 10 + (ref[i].unicode() - '0');
  }
  if (r == 0)
    return false;
  // Written only on success, so a refused reference leaves the caller's position as it was.
  row = r - 1, column = c - 1;
  return true;
}

void ReadSheet(const QByteArray &bytes, const QString &part, const QStringList &strings, TSheet &sheet) {
  QXmlStreamReader xml(bytes);
  // The position of the last row or cell seen, from 0. It lets rows and cells without an "r"
  // attribute count on from their predecessor.
  qint64 row = -1, column = -1;
  auto bad = [&](const QString &what) {
    return EQuoltError(QStringLiteral("%1 in \"%2\" (line %3)").arg(what, part).arg(xml.lineNumber()));
  };
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    if (xml.name() == QLatin1String("row")) {
      const QStringView r = xml.attributes().value(QLatin1String("r"));
      bool ok = true;
      // The attribute counts from 1. "0" gives -1 and is refused below, as is text that is no
      // number.
      row = r.isEmpty() ? row + 1 : r.toLongLong(&ok) - 1;
      if (!ok || row < 0)
        throw bad(QStringLiteral("bad row number '%1'").arg(Excerpt(r)));
      // The first cell without a reference then moves on to column 0.
      column = -1;
    } else if (xml.name() == QLatin1String("c")) {
      const QXmlStreamAttributes attributes = xml.attributes();
      const QStringView ref = attributes.value(QLatin1String("r"));
      if (ref.isEmpty()) {
        // A cell that comes before any row element goes to row 0 instead of -1.
        row = std::max<qint64>(row, 0);
        ++column;
      } else if (!ParseReference(ref, row, column)) {
        throw bad(QStringLiteral("bad cell reference '%1'").arg(Excerpt(ref)));
      }
      const QString type = attributes.value(QLatin1String("t")).toString();
      QString value;
      bool inlineText = false;
      // Runs to the end of the cell. The text of a formula element is passed over; what counts is
      // the stored result in "v".
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("v"))
          value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
          value = InnerText(xml), inlineText = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
          break;
      }
      // Checked before the value is used, since broken XML also ends the loop above and may leave
      // the value incomplete.
      CheckXml(xml, part);
      QVariant cell;
      if (type == QLatin1String("s")) {
        bool ok = false;
        const qint64 i = value.trimmed().toLongLong(&ok);
        if (!ok || i < 0 || i >= strings.size())
          throw bad(QStringLiteral("shared string index '%1' out of range (%2 strings)")
                        .arg(Excerpt(value))
                        .arg(strings.size()));
        cell = strings[i];
      } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr") ||
                 type == QLatin1String("e")) {
        // Error cells arrive here too, so "#DIV/0!" is kept as text.
        cell = value;
      } else if (!value.trimmed().isEmpty()) {
        // The rest are numbers. Cell styles are not looked at, so a date stored as a serial number
        // stays that number.
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        // The conversion accepts "nan" and "inf", hence the second test.
        if (!ok || !std::isfinite(number))
          throw bad(QStringLiteral("'%1' is no number").arg(Excerpt(value)));
        cell = number;
      }
      // Empty texts are dropped like missing values, so a cell that is merely formatted does not
      // enlarge the sheet.
      if (cell.isValid() && !(cell.typeId() == QMetaType::QString && cell.toString().isEmpty()))
        sheet.SetCell(row, column, cell);
    }
  }
  CheckXml(xml, part);
}

} // namespace

TWorkbook ReadXlsxBytes(const QByteArray &bytes) {
  TZip archive = OpenArchive(bytes);
  TUnpackBudget budget;
  const QList<TSheetPart> parts = SheetParts(archive.get(), budget);
  const QStringList strings =
      SharedStrings(ReadPart(archive.get(), QStringLiteral("xl/sharedStrings.xml"), true, budget));
  TWorkbook book;
  for (const TSheetPart &part : parts) {
    TSheet &sheet = book.AddSheet(part.Name);
    // Worksheet parts are not optional: a sheet listed in the workbook whose part is absent fails
    // the whole read.
    ReadSheet(ReadPart(archive.get(), part.Path, false, budget), part.Path, strings, sheet);
  }
  return book;
}

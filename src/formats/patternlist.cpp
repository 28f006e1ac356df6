/*
 * Walks the lines with a section counter that each empty line raises by one, and acts only in
 * three sections. Section 2 holds items as pairs of lines, section 5 the number of containers,
 * section 6 one container per line; other lines are passed over. Items and packages are charged to
 * one shared budget before they are created.
 */
#include "formats/patternlist.h"
#include "formats/codepage.h"
#include "formats/packagebudget.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/numbertext.h"
#include <QByteArrayList>

namespace {

// Characters first..last (1-based, inclusive) of a line, without spaces
// around; short lines give what they have.
QString Field(const QString &line, int first, int last) {
  // Columns 12 to 16 become mid(11, 5); a field past the end of the line is empty.
  return line.mid(first - 1, last - first + 1).trimmed();
}

// Empty text, stray characters and values outside int all give the fallback.
int IntegerOr(const QString &text, int fallback) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok ? v : fallback;
}

void AddItem(TDocument &doc, const QString &first, const QString &second, TPackageBudget &budget) {
  int quantity = IntegerOr(Field(second, 12, 16), 1);
  if (quantity < 0)
    quantity = 1;
  budget.TakeItem();
  budget.TakePackages(quantity);
  auto *item = new TPackingListItem(&doc.PackingList);
  item->Description = Field(first, 14, 43);
  item->ColorIndex = IntegerOr(Field(second, 6, 11), 1);
  item->Depth = ParseFileFloatOr(Field(second, 17, 25), 1);
  item->Width = ParseFileFloatOr(Field(second, 26, 34), 1);
  item->Height = ParseFileFloatOr(Field(second, 35, 43), 1);
  item->Weight = ParseFileFloatOr(Field(second, 44, 54), 0);
  if (item->Weight < 0)
    item->Weight = 0;
  item->SetQuantity(quantity);
  if (item->Depth <= 0)
    item->Depth = 1;
  // A width read as 0 or less marks a cylinder, whose width repeats the depth; an unreadable width
  // is already 1 and does not. The depth must be corrected first: 0 and 0 end as 1 and 1.
  if (item->Width <= 0) {
    item->Shape = ShapeCylinder;
    item->Width = item->Depth;
  }
  if (item->Height <= 0)
    item->Height = 1;
}

float ContainerSize(const QString &line, int first, int last) {
  const float v = ParseFileFloat(Field(line, first, last));
  if (v <= 0)
    throw EQuoltError(QStringLiteral("'%1' is not a valid container size").arg(v));
  return v;
}

void AddContainer(TDocument &doc, const QString &line) {
  // Containers are bounded by the package cap as items are: no plan holds more.
  if (doc.Containers.Count() >= kPackageCap)
    throw EQuoltError(
        QStringLiteral("more than %1 containers, more than one plan may hold").arg(kPackageCap));
  // Every number is checked before the container joins the document.
  const float length = ContainerSize(line, 35, 43);
  const float width = ContainerSize(line, 44, 52);
  const float height = ContainerSize(line, 53, 61);
  const float maxLoad = ParseFileFloat(Field(line, 73, 83));
  TContainer *c = doc.Containers.AddNew();
  c->TypeName = Field(line, 3, 26);
  c->Description = Field(line, 31, 34);
  c->Length = length, c->Width = width, c->Height = height;
  c->MaxLoad = maxLoad < 0 ? 0 : maxLoad;
}

} // namespace

void ReadPatternListBytes(const QByteArray &bytes, TDocument &doc) {
  QList<QByteArray> lines = bytes.split('\n');
  // Without this a blank CRLF line would still hold its '\r', would not count as empty and would
  // not start the next section.
  for (QByteArray &l : lines)
    if (l.endsWith('\r'))
      l.chop(1);
  TPackageBudget budget(doc.PackingList);
  int section = 1;
  int containers = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // The line after a final line break is no line.
    if (i == lines.size() - 1 && lines[i].isEmpty())
      break;
    const QString line = FromWindows1252(lines[i]);
    if (line.isEmpty()) {
      ++section;
      continue;
    }
    try {
      if (section == 2) {
        // The second line is consumed here even when it is blank, so it never advances the
        // section. Its number is then the one an error reports.
        const QString second = i + 1 < lines.size() ? FromWindows1252(lines[++i]) : QString();
        AddItem(doc, line, second, budget);
      } else if (section == 5) {
        // Containers follow the count directly, without an empty line between; an empty line there
        // would move on to section 7, where nothing is read.
        containers = IntegerOr(line.trimmed(), 1);
        section = 6;
      } else if (section == 6 && doc.Containers.Count() < containers) {
        AddContainer(doc, line);
      }
    } catch (const EQuoltError &e) {
      throw EQuoltError(QStringLiteral("line %1: %2").arg(i + 1).arg(e.Message()));
    }
  }
}

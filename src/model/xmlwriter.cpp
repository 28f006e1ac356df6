/*
 * Turns documents and type lists held in memory into XML text and saves that text to disk. Each of
 * the three builders fills its own line collector from top to bottom: header, records, closing
 * root tag. The load document and the package type file share one item writer, whose tag argument
 * decides what is left out; containers and container types share the vehicle writer. The saving
 * functions build the complete bytes before they touch the target, and a failed save surfaces as
 * an EQuoltError.
 */
#include "model/xmlwriter.h"
#include "files/safefile.h"
#include "model/container.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/numbertext.h"
#include "model/packinglist.h"
#include "model/xmlreader.h"
#include <QFileInfo>
#include <string_view>

// The header's extern declarations give these two external linkage; without them a const at
// namespace scope would be private to this source file.
const char *const QuoltSchemaLocation = "https://quolt.example.org/schema/quolt.xsd";
const char *const QuoltDownloadPage = "https://quolt.example.org/download";

namespace {

// The ampersand must go first, or the ones brought in by the other two replacements would be
// escaped again: "a<b" would end up as "a&amp;lt;b" instead of "a&lt;b".
QString Escaped(const QString &text) {
  QString s = text;
  s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return s;
}

// Collects lines with their indentation and CR LF.
class TLineWriter {
public:
  void Line(int level, const QString &text) {
    m_out += QByteArray(level * 2, ' ');
    m_out += text.toUtf8();
    m_out += "\r\n";
  }
  void Text(int level, const char *name, const QString &value) {
    // Both arguments go into one arg call, which replaces them in a single pass. With chained
    // calls a description containing "%1" or "%2" could be taken for a placeholder.
    Line(level, QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), Escaped(value)));
  }
  void Number(int level, const char *name, double value) {
    Line(level, QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), FormatFileNumber(value)));
  }
  void Integer(int level, const char *name, int value) {
    Line(level, QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name)).arg(value));
  }
  // The separator is the blank space between the root's name and its first attribute: two spaces
  // for a load document, one for the type files. It is a parameter because the output must match
  // byte for byte.
  void Header(const char *rootSeparator, const char *kind, const char *version) {
    Line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Line(0, QStringLiteral("<quolt%1xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xsi:noNamespaceSchemaLocation=\"%2\">")
                .arg(QLatin1String(rootSeparator), QLatin1String(QuoltSchemaLocation)));
    Line(0, QStringLiteral("<!-- "));
    // These lines sit inside an XML comment and go out unescaped, so kind and version must never
    // contain a double hyphen.
    Line(0, QStringLiteral("This is a %1 file, created by Quolt!").arg(QLatin1String(kind)));
    Line(0, QStringLiteral("For a free download of Quolt! go to %1").arg(QLatin1String(QuoltDownloadPage)));
    Line(0, QStringLiteral("You need version %1 or above to access this file").arg(QLatin1String(version)));
    Line(0, QStringLiteral("  -->"));
  }
  QByteArray Bytes() const { return m_out; }

private:
  QByteArray m_out;
};

// Any value other than pallet or cylinder is written as a box, so the result is never null.
const char *ShapeName(std::uint8_t shape) {
  switch (shape) {
  case ShapePallet: return "pallet";
  case ShapeCylinder: return "cylinder";
  default: return "box";
  }
}

// An item of a document or of the package type file, start tag at level.
void WriteItem(TLineWriter &w, int level, const char *tag, const TPackingListItem &item) {
  const int in = level + 1;
  w.Line(level, QStringLiteral("<%1>").arg(QLatin1String(tag)));
  w.Text(in, "description", item.Description);
  w.Number(in, "width", item.Width);
  w.Number(in, "height", item.Height);
  // A cylinder's depth is left out entirely rather than written as zero.
  if (item.Shape != ShapeCylinder)
    w.Number(in, "depth", item.Depth);
  // A weight of zero or less produces no element.
  if (item.Weight > 0)
    w.Number(in, "weight", item.Weight);
  w.Text(in, "shape", QLatin1String(ShapeName(item.Shape)));
  if (item.Shape == ShapePallet)
    w.Number(in, "baseheight", item.BaseHeight);
  w.Integer(in, "colorindex", item.ColorIndex);
  // The table's order is the order in the file. A set flag becomes an empty element such as
  // <notilt/>; an unset one leaves no trace.
  static const struct {
    TItemFlag flag;
    const char *name;
  } flags[] = {{NoTilt, "notilt"}, {NoTurn, "noturn"}, {BottomMost, "bottommost"}, {TopMost, "topmost"}};
  for (const auto &f : flags)
    if (item.HasFlag(f.flag))
      w.Line(in, QStringLiteral("<%1/>").arg(QLatin1String(f.name)));
  // Either IMDGClass or UNNumber opens the group; the subclasses are written only inside a group
  // opened that way.
  if (!item.IMDGClass.isEmpty() || !item.UNNumber.isEmpty()) {
    w.Line(in, QStringLiteral("<dangerousgoods>"));
    if (!item.IMDGClass.isEmpty())
      w.Text(in + 1, "imcoclass", item.IMDGClass);
    if (!item.IMDGSubClass1.isEmpty())
      w.Text(in + 1, "imcoclass_sub1", item.IMDGSubClass1);
    if (!item.IMDGSubClass2.isEmpty())
      w.Text(in + 1, "imcoclass_sub2", item.IMDGSubClass2);
    if (!item.UNNumber.isEmpty())
      w.Text(in + 1, "unnumber", item.UNNumber);
    w.Line(in, QStringLiteral("</dangerousgoods>"));
  }
  for (const TPackage *p : item.Items()) {
    w.Line(in, QStringLiteral("<package>"));
    // The reference is the container's current Id, so the Ids must be final before items are
    // written. A package without a container simply gets no reference.
    if (p->Container)
      w.Line(in + 1, QStringLiteral("<container ref=\"%1\" />").arg(Escaped(p->Container->Id)));
    // Directions count from 0 in memory and from 1 in the file: 0 is written as 1, 5 as 6.
    w.Integer(in + 1, "direction", p->Direction + 1);
    w.Number(in + 1, "position-x", p->X);
    w.Number(in + 1, "position-y", p->Y);
    w.Number(in + 1, "position-z", p->Z);
    w.Line(in, QStringLiteral("</package>"));
  }
  // Newer than every other child: written last and only when set, so files
  // without limits stay as they were and older readers skip it.
  if (item.HasLoadLimit())
    w.Number(in, "maxloadontop", item.MaxLoadOnTop);
  // The stop belongs to a shipment, never to a package type.
  if (item.Stop != 1 && std::string_view(tag) == "packinglistitem")
    w.Integer(in, "stop", item.Stop);
  w.Line(level, QStringLiteral("</%1>").arg(QLatin1String(tag)));
}

// A road vehicle's figures, after every other child of a container or a
// type: only vehicles write it, so container files stay as they were and
// older readers skip it.
void WriteVehicle(TLineWriter &w, int level, const TVehicle &vehicle) {
  if (!vehicle.IsVehicle())
    return;
  w.Line(level, QStringLiteral("<vehicle>"));
  w.Text(level + 1, "kind", QLatin1String(VehicleKindName(vehicle.Kind)));
  // Element returns null for a field that this kind of vehicle does not have, and such a field is
  // skipped.
  for (const TVehicleField &f : VehicleFields())
    if (const char *element = f.Element(vehicle.Kind))
      w.Number(level + 1, element, vehicle.*f.Member);
  w.Line(level, QStringLiteral("</vehicle>"));
}

} // namespace

// The document is not const because its containers get new Ids here. This has to happen before any
// item is written, since packages refer to containers by Id; the third container becomes c3
// whatever it was called before.
QByteArray DocumentToXml(TDocument &document) {
  TContainers &containers = document.Containers;
  for (int i = 0; i < containers.Count(); ++i)
    containers[i]->Id = QStringLiteral("c%1").arg(i + 1);
  TLineWriter w;
  w.Header("  ", "container load", "1.20");
  for (int i = 0; i < containers.Count(); ++i) {
    const TContainer *c = containers[i];
    w.Line(0, QStringLiteral("<container id=\"%1\">").arg(c->Id));
    w.Number(1, "width", c->Width);
    w.Number(1, "height", c->Height);
    w.Number(1, "length", c->Length);
    w.Number(1, "maxload", c->MaxLoad);
    w.Text(1, "description", c->Description);
    w.Text(1, "type", c->TypeName);
    WriteVehicle(w, 1, c->Vehicle);
    w.Line(0, QStringLiteral("</container>"));
  }
  // The list element is written even when there are no items.
  w.Line(1, QStringLiteral("<packinglist>"));
  for (const TPackingListItem *item : document.PackingList.List())
    WriteItem(w, 2, "packinglistitem", *item);
  w.Line(1, QStringLiteral("</packinglist>"));
  w.Line(0, QStringLiteral("</quolt>"));
  return w.Bytes();
}

QByteArray ContainerTypesToXml(const TContainerTypes &types, bool all) {
  TLineWriter w;
  w.Header(" ", "container type definition", "1.20");
  for (int i = 0; i < types.Count(); ++i) {
    const TContainerType *t = types[i];
    // With all set, ExportMark is ignored; otherwise unmarked types are passed over, and if none
    // is marked the file holds just the header and an empty root.
    if (!all && !t->ExportMark)
      continue;
    w.Line(1, QStringLiteral("<containertype>"));
    w.Text(2, "description", t->Description);
    w.Text(2, "group", t->Group);
    w.Number(2, "width", t->Width);
    w.Number(2, "height", t->Height);
    w.Number(2, "length", t->Length);
    w.Number(2, "maxload", t->MaxLoad);
    WriteVehicle(w, 2, t->Vehicle);
    w.Line(1, QStringLiteral("</containertype>"));
  }
  w.Line(0, QStringLiteral("</quolt>"));
  return w.Bytes();
}

// The tag passed here also keeps the stop out of the output, because WriteItem compares it by its
// text with "packinglistitem".
QByteArray PackageTypesToXml(const TPackingList &packageTypes) {
  TLineWriter w;
  w.Header(" ", "package type definition", "1.30");
  for (const TPackingListItem *item : packageTypes.List())
    WriteItem(w, 2, "packagetype", *item);
  w.Line(0, QStringLiteral("</quolt>"));
  return w.Bytes();
}

// Turns the false result and its reason text into an exception, so callers need not check a return
// value.
void WriteFileSafely(const QString &fileName, const QByteArray &bytes) {
  QString reason;
  if (!WriteBytesSafely(fileName, bytes, &reason))
    throw EQuoltError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, reason));
}

void WriteDocument(TDocument &document, const QString &fileName) {
  // The Ids are renumbered here even if the size check or the write then fails.
  const QByteArray bytes = DocumentToXml(document);
  // A file that Open would refuse is not written at all.
  if (bytes.size() > MaxDocumentBytes)
    throw EQuoltError(
        QStringLiteral("Cannot write \"%1\": the plan would take %2 MB, more than the %3 MB a plan "
                       "may have to be opened again")
            .arg(fileName)
            .arg(bytes.size() / 1000000)
            .arg(MaxDocumentBytes / 1000000));
  WriteFileSafely(fileName, bytes);
  // Reached only after a successful write; on an exception the document keeps its former file
  // name. A plan of exactly 100,000,000 bytes still gets here, one byte more does not.
  document.DocumentFileName = fileName;
}

void WriteContainerTypes(const TContainerTypes &types, const QString &fileName, bool all) {
  WriteFileSafely(fileName, ContainerTypesToXml(types, all));
}

void WritePackageTypes(const TPackingList &packageTypes, const QString &fileName) {
  WriteFileSafely(fileName, PackageTypesToXml(packageTypes));
}

/*
 * Reads a plan or library file from XML into a document and its libraries, adding to what they
 * already hold. The reader is a forward-only cursor: each element function starts on its start tag
 * and must leave the cursor on the matching end tag, or its caller would mistake that tag for its
 * own end. References from packages to containers are kept as text and resolved once reading is
 * over, because the elements may come in any order. Malformed input is reported by exceptions, yet
 * what was read up to then stays in the document and is still tied together.
 */
#include "model/xmlreader.h"
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/excerpt.h"
#include "model/libraries.h"
#include "model/numbertext.h"
#include "model/packagecap.h"
#include "model/sizebounds.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

// Trims and folds runs of tab, LF, CR and space into one space.
QString Normalized(const QString &text) {
  QString out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (QChar ch : text) {
    const bool space = ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') ||
                       ch == QLatin1Char('\r');
    if (space) {
      // A space is only remembered here and written before the next visible character. Leading
      // space is dropped because the output is still empty, trailing space because nothing
      // follows: "  a \n b " becomes "a b".
      pendingSpace = !out.isEmpty();
      continue;
    }
    if (pendingSpace)
      out += QLatin1Char(' ');
    pendingSpace = false;
    out += ch;
  }
  return out;
}

// Holds the state of reading one file. It keeps references to the document, the libraries and the
// warning function, so all three must outlive it.
class TReader {
public:
  // The container count is taken before anything is read, which later separates this file's
  // containers from earlier ones.
  TReader(const QByteArray &bytes, TDocument &doc, TLibraries &libs, const TWarningFn &warn)
      : m_xml(bytes), m_doc(doc), m_libs(libs), m_warn(warn), m_firstContainer(doc.Containers.Count()) {}

  // Elements before the root are skipped with all their content, and reading stops after the first
  // root. Finish runs on both ways out, and the exception is passed on after it.
  void Run() {
    try {
      while (Next()) {
        if (m_xml.isStartElement()) {
          if (m_xml.name() == QLatin1String("quolt")) {
            ReadRoot();
            break;
          }
          m_xml.skipCurrentElement();
          CheckError();
        }
      }
    } catch (...) {
      Finish();
      throw;
    }
    Finish();
  }

private:
  QXmlStreamReader m_xml;
  TDocument &m_doc;
  TLibraries &m_libs;
  const TWarningFn &m_warn;
  // Containers before this index and packages not in m_read came from earlier
  // files read into the same document; they keep their containers.
  const int m_firstContainer;
  // Packages in reading order, waiting for Finish to resolve their containers. They are owned by
  // their items, not by this list.
  QList<TPackage *> m_read;
  // The library's type keys, built at the first type read: nothing else
  // changes the library while a file is read.
  std::optional<TContainerTypeKeys> m_typeKeys;
  // Items whose sizes no package can have; kept, so the user can correct them.
  int m_unloadable = 0;
  int m_negativeLimits = 0; // read as no limit
  QString m_firstUnloadable;

  // QXmlStreamReader records errors instead of throwing, so this must follow each advance. Input
  // that stops too early gets its own message, as a cut-off file is a different problem for the
  // user than bad syntax.
  void CheckError() {
    if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
      throw EQuoltError(
          QStringLiteral("XML error in line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString()));
    if (m_xml.hasError())
      throw EQuoltError(QStringLiteral("The file ends too early (line %1)").arg(m_xml.lineNumber()));
  }

  // Advances to the next start or end element; false at the end of the input.
  bool Next() {
    // Text, comments and other tokens between elements are passed over here, so callers see
    // nothing but tags.
    while (!m_xml.atEnd()) {
      m_xml.readNext();
      CheckError();
      if (m_xml.isStartElement() || m_xml.isEndElement())
        return true;
    }
    CheckError();
    return false;
  }

  // True when the start element just read is written as <name/>: its end
  // element then follows without consuming any input.
  bool ReadEmptyElement() {
    // For <notilt/> the parser reports the end without moving on, so both offsets are equal. For
    // <notilt></notilt> it has to read the closing tag first, the offset grows and the result is
    // false. Either way the cursor ends on the element's end tag.
    const qint64 offset = m_xml.characterOffset();
    m_xml.readNext();
    CheckError();
    if (m_xml.isEndElement() && m_xml.characterOffset() == offset)
      return true;
    if (!m_xml.isEndElement())
      SkipRest();
    return false;
  }

  // Skips what is left of the element whose start (and maybe more) was read.
  void SkipRest() {
    // Standing on a nested start tag means two elements are open, the nested one and the one to
    // leave. In <a><b/></a> the count goes from 2 at b to 1 at its end and 0 at the end of a.
    int depth = m_xml.isStartElement() ? 2 : 1;
    while (depth > 0 && Next()) {
      if (m_xml.isStartElement())
        ++depth;
      else
        --depth;
    }
  }

  // Text of a simple element, normalized; nested elements are skipped.
  QString ElementText() {
    // Text counts only at depth 1, directly inside the element: "a<b>x</b>c" yields "ac". The loop
    // ends on the element's own end tag.
    QString text;
    int depth = 1;
    while (depth > 0 && !m_xml.atEnd()) {
      m_xml.readNext();
      CheckError();
      if (m_xml.isCharacters() && depth == 1)
        text += m_xml.text();
      else if (m_xml.isStartElement())
        ++depth;
      else if (m_xml.isEndElement())
        --depth;
    }
    CheckError();
    return Normalized(text);
  }

  // An end tag seen here can only be the root's, since each branch consumes its element
  // completely. Unknown elements are skipped, so a file with additional ones can still be read.
  void ReadRoot() {
    while (Next()) {
      if (m_xml.isEndElement())
        return; // end of the root
      const auto name = m_xml.name();
      if (name == QLatin1String("container"))
        ReadContainer();
      else if (name == QLatin1String("packinglist"))
        ReadPackingList();
      else if (name == QLatin1String("containertype"))
        ReadContainerType();
      else if (name == QLatin1String("packagetype")) {
        // The item joins the library on construction, before its content is known, so it stays
        // there even if reading it fails.
        auto *item = new TPackingListItem(&m_libs.PackageTypes);
        item->ColorIndex = 0;
        // Package types belong to no container, hence the null.
        ReadItem(*item, nullptr);
        item->Stop = 1; // a package type has no stop
      } else if (name == QLatin1String("dangerousgoods"))
        ReadDangerousGoods();
      else if (name == QLatin1String("classsegregation"))
        ReadSegregation();
      else
        m_xml.skipCurrentElement(), CheckError();
    }
  }

  // The container enters the document before its content is read. An error inside it therefore
  // leaves it there with the values read so far.
  void ReadContainer() {
    TContainer *c = m_doc.Containers.AddNew();
    if (m_xml.attributes().hasAttribute(QLatin1String("id")))
      c->Id = m_xml.attributes().value(QLatin1String("id")).toString();
    // Children consume their own end tags, so the first tag that is not a start tag closes the
    // container.
    while (Next() && m_xml.isStartElement()) {
      const auto name = m_xml.name().toString();
      if (name == QLatin1String("width"))
        c->Width = ParseFileFloatOr(ElementText(), 0);
      else if (name == QLatin1String("height"))
        c->Height = ParseFileFloatOr(ElementText(), 0);
      else if (name == QLatin1String("length"))
        c->Length = ParseFileFloatOr(ElementText(), 0);
      else if (name == QLatin1String("maxload"))
        c->MaxLoad = ParseFileFloatOr(ElementText(), 0);
      else if (name == QLatin1String("description"))
        c->Description = ElementText();
      else if (name == QLatin1String("type"))
        c->TypeName = ElementText();
      else if (name == QLatin1String("vehicle"))
        c->Vehicle = ReadVehicle();
      else
        m_xml.skipCurrentElement(), CheckError();
    }
    // Sizes may come in any order, so they are checked together once the element is closed.
    CheckContainerSizes(c->Width, c->Height, c->Length);
  }

  // Far too large a container would only exhaust memory and time later.
  void CheckContainerSizes(float width, float height, float length) {
    // The line number given is that of the closing tag, where the cursor stands by then.
    if (const QString problem = ContainerSizeProblem(width, height, length); !problem.isEmpty())
      throw EQuoltError(QStringLiteral("A container in line %1: %2").arg(m_xml.lineNumber()).arg(problem));
  }

  // Unlike a container, a type is held privately until it is complete and checked; an exception
  // frees it and leaves the library unchanged.
  void ReadContainerType() {
    auto t = std::make_unique<TContainerType>();
    while (Next() && m_xml.isStartElement()) {
      const auto name = m_xml.name().toString();
      if (name == QLatin1String("description"))
        t->Description = ElementText();
      else if (name == QLatin1String("group"))
        t->Group = ElementText();
      else if (name == QLatin1String("width"))
        ReadNumber(t->Width);
      else if (name == QLatin1String("height"))
        ReadNumber(t->Height);
      else if (name == QLatin1String("length"))
        ReadNumber(t->Length);
      else if (name == QLatin1String("maxload") || name == QLatin1String("maxpayload"))
        ReadNumber(t->MaxLoad);
      else if (name == QLatin1String("vehicle"))
        t->Vehicle = ReadVehicle();
      else
        m_xml.skipCurrentElement(), CheckError();
    }
    CheckContainerSizes(t->Width, t->Height, t->Length);
    if (!m_typeKeys)
      m_typeKeys.emplace(m_libs.ContainerTypes);
    // Insert decides whether the type is new and records its key at once, so a second equal type
    // later in the same file is dropped too. A type that is not added is freed with t.
    if (m_typeKeys->Insert(*t))
      m_libs.ContainerTypes.Add(std::move(t));
  }

  // Accepts the element names of both kinds, because the kind may not be known yet when a figure
  // is met.
  static bool IsVehicleElement(const QString &name) {
    for (const TVehicleField &f : VehicleFields())
      for (const char *element : {f.RigidElement, f.SemiElement})
        if (element && name == QLatin1String(element))
          return true;
    return false;
  }

  // A road vehicle's figures. The elements a kind has depend on the kind,
  // which may come last, so the numbers are kept by name until the end.
  // Figures that cannot describe a vehicle are refused, naming the field.
  TVehicle ReadVehicle() {
    // Noted before reading on, so that messages point to the start of the vehicle rather than its
    // end.
    const qint64 line = m_xml.lineNumber();
    QString kindText;
    QHash<QString, float> numbers;
    while (Next() && m_xml.isStartElement()) {
      const QString name = m_xml.name().toString();
      if (name == QLatin1String("kind"))
        kindText = ElementText();
      else if (IsVehicleElement(name))
        ReadNumber(numbers[name]);
      else
        m_xml.skipCurrentElement(), CheckError();
    }
    // A missing <kind> leaves the text empty, which matches no kind name and is refused like an
    // unknown one.
    TVehicleKind kind = TVehicleKind::Container;
    if (!ParseVehicleKind(kindText, kind))
      throw EQuoltError(QStringLiteral("A vehicle in line %1: '%2' is no vehicle kind (element <kind>)")
                            .arg(line)
                            .arg(Excerpt(kindText)));
    // Starting from the kind's defaults gives a value to figures that the file omits: a rigid
    // truck without <grosslimit> gets 18000.
    TVehicle v = DefaultVehicle(kind);
    // Figures that belong only to another kind are dropped without a message, such as a <kingpin>
    // in a rigid truck.
    for (const TVehicleField &f : VehicleFields())
      if (const char *element = f.Element(kind); element && numbers.contains(QLatin1String(element)))
        v.*f.Member = numbers.value(QLatin1String(element));
    // Checked last, because one rule compares two figures and the defaults must be in place.
    if (const QString problem = VehicleProblem(v); !problem.isEmpty())
      throw EQuoltError(QStringLiteral("A vehicle in line %1: %2").arg(line).arg(problem));
    return v;
  }

  void ReadDangerousGoods() {
    auto t = std::make_unique<TDangerousGoodsType>();
    while (Next() && m_xml.isStartElement()) {
      const auto name = m_xml.name().toString();
      if (name == QLatin1String("imcoclass"))
        t->IMDGClass = ElementText();
      else if (name == QLatin1String("imcoclass_subsidiary"))
        t->IMDGSubClass1 = ElementText();
      else if (name == QLatin1String("imcoclass_subsidiary2"))
        t->IMDGSubClass2 = ElementText();
      else if (name == QLatin1String("unnumber"))
        t->UNNumber = ElementText();
      else if (name == QLatin1String("name"))
        t->Name = ElementText();
      else
        m_xml.skipCurrentElement(), CheckError();
    }
    // The check needs the complete entry, so it waits for the end tag; a duplicate is freed
    // instead of added.
    if (!m_libs.DangerousGoodsTypes.IsDuplicate(*t))
      m_libs.DangerousGoodsTypes.Add(std::move(t));
  }

  void ReadSegregation() {
    while (Next() && m_xml.isStartElement()) {
      if (m_xml.name() == QLatin1String("seg")) {
        // Attributes must be fetched before ElementText, which moves the cursor off the start tag
        // that carries them.
        const auto attrs = m_xml.attributes();
        const QString c1 = attrs.value(QLatin1String("class1")).toString();
        const QString c2 = attrs.value(QLatin1String("class2")).toString();
        m_libs.Segregation.Add(c1, c2, ElementText());
      } else {
        m_xml.skipCurrentElement(), CheckError();
      }
    }
    // Symmetry can be judged only after the whole table is in, as the mirrored entry of a pair may
    // come much later.
    m_libs.Segregation.CheckSymmetry(m_warn);
  }

  // An empty element leaves the target as it was, so its earlier value acts as the default. Name
  // and line are saved first, because reading the text moves the cursor to the end tag.
  void ReadNumber(float &target) {
    const QString element = m_xml.name().toString();
    const qint64 line = m_xml.lineNumber();
    const QString text = ElementText();
    if (!text.isEmpty())
      Named(element, line, [&] { target = ParseFileFloat(text); });
  }
  // Follows the same rule for empty text; callers set a default beforehand.
  void ReadInteger(int &target) {
    const QString element = m_xml.name().toString();
    const qint64 line = m_xml.lineNumber();
    const QString text = ElementText();
    if (!text.isEmpty())
      Named(element, line, [&] { target = ParseFileInt(text); });
  }
  // Adds where a malformed number stands, so the user can find it.
  template <typename F> static void Named(const QString &element, qint64 line, F &&parse) {
    // Only EQuoltError gets the element and line added; other exceptions pass through unchanged.
    try {
      parse();
    } catch (const EQuoltError &e) {
      throw EQuoltError(QStringLiteral("%1 (element <%2>, line %3)").arg(e.Message(), element).arg(line));
    }
  }

  void ReadPackingList() {
    // Packages need a container to start in, so a bare packing list read into an empty document
    // gets one first.
    if (m_doc.Containers.Count() == 0)
      AddContainer(m_doc.Containers, m_libs.ContainerTypes, QString());
    // Only a provisional home, possibly from an earlier file; Finish settles the container from
    // each package's reference.
    TContainer *readingContainer = m_doc.Containers[0];
    while (Next() && m_xml.isStartElement()) {
      if (m_xml.name() == QLatin1String("packinglistitem")) {
        auto *item = new TPackingListItem(&m_doc.PackingList);
        // Cycles through five colours by position: items 1 to 5 get 0 to 4 and the sixth gets 0
        // again. A <colorindex> in the file overrides it.
        item->ColorIndex = (m_doc.PackingList.Count() - 1) % 5;
        ReadItem(*item, readingContainer);
        // Sizes are judged after ReadItem because a cylinder gets its depth only there. The
        // description is cut to 40 characters to keep the warning short.
        if (m_firstUnloadable.isNull() && !HasLoadableSize(*item))
          m_firstUnloadable = item->Description.left(40);
        m_unloadable += !HasLoadableSize(*item);
      } else {
        m_xml.skipCurrentElement(), CheckError();
      }
    }
  }

  // Reads an item's children until its end tag; dangerousgoods is transparent.
  void ReadItem(TPackingListItem &item, TContainer *container) {
    // A cylinder's depth must equal its width even when reading breaks off, since the unfinished
    // item stays in its list. It cannot be set while reading, as shape, width and depth may come
    // in any order.
    try {
      ReadItemChildren(item, container);
    } catch (...) {
      if (item.Shape == ShapeCylinder)
        item.Depth = item.Width;
      throw;
    }
    if (item.Shape == ShapeCylinder)
      item.Depth = item.Width;
  }

  void ReadItemChildren(TPackingListItem &item, TContainer *container) {
    while (Next()) {
      // Ignoring both tags of dangerousgoods makes its children count as the item's own. Other
      // children consume their end tags, so any other end tag here is the item's.
      if (m_xml.isEndElement()) {
        if (m_xml.name() == QLatin1String("dangerousgoods"))
          continue;
        return;
      }
      // Copied into a string because name() is only a view into the reader, and the flag branch
      // below compares the name again after the cursor has moved.
      const auto name = m_xml.name().toString();
      if (name == QLatin1String("dangerousgoods"))
        continue;
      if (name == QLatin1String("description"))
        item.Description = ElementText();
      else if (name == QLatin1String("width"))
        ReadNumber(item.Width);
      else if (name == QLatin1String("height"))
        ReadNumber(item.Height);
      else if (name == QLatin1String("depth"))
        ReadNumber(item.Depth);
      else if (name == QLatin1String("weight"))
        ReadNumber(item.Weight);
      else if (name == QLatin1String("baseheight"))
        ReadNumber(item.BaseHeight);
      else if (name == QLatin1String("colorindex"))
        ReadInteger(item.ColorIndex);
      else if (name == QLatin1String("maxloadontop")) {
        // Saved now, since the text is read before the number is parsed and the cursor has moved
        // by then.
        const qint64 line = m_xml.lineNumber();
        const QString text = ElementText();
        float limit = NoLoadLimit;
        if (!text.isEmpty())
          Named(QStringLiteral("maxloadontop"), line, [&] {
            limit = ParseFileFloat(text);
            // 0 is "not stackable": a limit too small for a float must not become it.
            if (limit == 0 && ParseFileDoubleOr(text, 0) > 0)
              throw EQuoltError(
                  QStringLiteral("'%1' is too small a max. load on top (0 is \"not stackable\")")
                      .arg(Excerpt(text)));
          });
        // A negative limit (as a hand-written file might have) is no limit, and said so.
        m_negativeLimits += limit < 0 && !text.isEmpty();
        // All negative values become the one constant for no limit: -5 is counted for the warning
        // and stored as NoLoadLimit. An empty element has the same result without being counted.
        item.MaxLoadOnTop = limit >= 0 ? limit : NoLoadLimit;
      } else if (name == QLatin1String("stop")) {
        const qint64 line = m_xml.lineNumber();
        // An empty <stop> leaves this 1, the first stop, and so passes the range check.
        int stop = 1;
        ReadInteger(stop);
        if (stop < 1 || stop > kStopCap)
          throw EQuoltError(QStringLiteral("stop %1 is not from 1 to %2 (element <stop>, line %3)")
                                .arg(stop)
                                .arg(kStopCap)
                                .arg(line));
        item.Stop = stop;
      } else if (name == QLatin1String("imcoclass"))
        item.IMDGClass = ElementText();
      else if (name == QLatin1String("imcoclass_sub1"))
        item.IMDGSubClass1 = ElementText();
      else if (name == QLatin1String("imcoclass_sub2"))
        item.IMDGSubClass2 = ElementText();
      else if (name == QLatin1String("unnumber"))
        item.UNNumber = ElementText();
      else if (name == QLatin1String("shape")) {
        const QString s = ElementText();
        // An unknown shape name changes nothing, so the item keeps the shape it had.
        if (s == QLatin1String("box"))
          item.Shape = ShapeBox;
        else if (s == QLatin1String("pallet"))
          item.Shape = ShapePallet;
        else if (s == QLatin1String("cylinder"))
          item.Shape = ShapeCylinder;
      } else if (name == QLatin1String("notilt") || name == QLatin1String("noturn") ||
                 name == QLatin1String("bottommost") || name == QLatin1String("topmost")) {
        // Only the self-closing form sets the flag; <notilt></notilt> or one with content is read
        // past without effect. Flags are added with OR, so several can apply to one item.
        if (ReadEmptyElement())
          item.Flags |= name == QLatin1String("notilt")       ? NoTilt
                        : name == QLatin1String("noturn")     ? NoTurn
                        : name == QLatin1String("bottommost") ? BottomMost
                                                              : TopMost;
      } else if (name == QLatin1String("package")) {
        // The package joins the item and the list for Finish before its content is read. If that
        // fails, it still gets its container resolved.
        auto *p = new TPackage(&item, container);
        m_read.append(p);
        ReadPackage(*p);
      } else {
        m_xml.skipCurrentElement(), CheckError();
      }
    }
  }

  void ReadPackage(TPackage &p) {
    while (Next() && m_xml.isStartElement()) {
      const auto name = m_xml.name().toString();
      if (name == QLatin1String("direction")) {
        // Stored 1 to 6; anything else reads as 0 (no arithmetic on the raw value).
        int d = 0;
        ReadInteger(d);
        p.Direction = static_cast<std::uint8_t>(d >= 1 && d <= 6 ? d - 1 : 0);
      } else if (name == QLatin1String("position-x"))
        ReadNumber(p.X);
      else if (name == QLatin1String("position-y"))
        ReadNumber(p.Y);
      else if (name == QLatin1String("position-z"))
        ReadNumber(p.Z);
      else if (name == QLatin1String("container")) {
        // The reference is taken before ReadEmptyElement moves past the attributes. It stays text
        // for now, because the container it names may stand further down in the file.
        const QString ref = m_xml.attributes().value(QLatin1String("ref")).toString();
        if (ReadEmptyElement())
          p.ContainerRef = ref;
      } else
        m_xml.skipCurrentElement(), CheckError();
    }
  }

  // Runs also after an error, so packages read so far sit in their containers.
  // A file's references name its own containers; a file without containers
  // (a bare packing list) resolves against what the document has.
  void Finish() {
    // With 2 containers from before and 3 in this file, the search starts at index 2, so an id
    // that also occurs in an earlier file cannot be picked from there. Without own containers it
    // starts at 0.
    const bool hasOwn = m_doc.Containers.Count() > m_firstContainer;
    for (TPackage *p : m_read)
      p->ResolveContainer(m_doc.Containers, hasOwn ? m_firstContainer : 0);
    // Done at the end because container types may follow the containers in the file.
    MatchTypes(m_doc.Containers, m_libs.ContainerTypes);
    // Problems are counted while reading and reported once per kind, so a long list does not
    // produce a warning for each item. Without a warning function they pass silently.
    if (m_negativeLimits > 0 && m_warn)
      m_warn(QStringLiteral("Warning!"),
             QStringLiteral("%1 item(s) have a negative max. load on top: they are read as having no limit.")
                 .arg(m_negativeLimits));
    if (m_unloadable > 0 && m_warn)
      m_warn(QStringLiteral("Warning!"),
             QStringLiteral("%1 item(s) have a size that is missing or below %2 mm (the first: \"%3\"). They "
                            "are not loaded until their sizes are corrected.")
                 .arg(m_unloadable)
                 .arg(kMinItemSize)
                 .arg(m_firstUnloadable));
  }
};

} // namespace

// The document takes the file name only after reading has succeeded, and only for the suffix
// "quolt" in any case. Importing another kind of file thus keeps the name the document had.
void ReadXml(const QByteArray &bytes, const QString &fileName, TDocument &document, TLibraries &libraries,
             const TWarningFn &warn) {
  TReader reader(bytes, document, libraries, warn);
  reader.Run();
  if (!fileName.isEmpty() && QFileInfo(fileName).suffix().toLower() == QLatin1String("quolt"))
    document.DocumentFileName = fileName;
}

QByteArray ReadWholeFile(const QString &fileName, qint64 maxBytes) {
  // Builds the exception but leaves throwing to the caller, so each exit stays visible as a throw.
  const auto fail = [&fileName](const QString &reason) {
    return EQuoltError(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, reason));
  };
  const QFileInfo info(fileName);
  if (info.isDir())
    throw fail(QStringLiteral("it is a folder"));
  // Devices and pipes could deliver endless data or block forever.
  if (!info.isFile())
    throw fail(QStringLiteral("it is not a regular file"));
  // Refuses a large file before any of it is read into memory. The message counts a megabyte as
  // 1,000,000 bytes and rounds down.
  if (info.size() > maxBytes)
    throw fail(QStringLiteral("the file is larger than %1 MB").arg(maxBytes / 1000000));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw fail(file.errorString());
  // Asks for one byte more than allowed: the file may have grown since its size was checked, and
  // the additional byte reveals that without reading it all.
  const QByteArray bytes = file.read(maxBytes + 1);
  // A failed read can still return some bytes, so the error state is checked before they are used.
  if (file.error() != QFileDevice::NoError)
    throw fail(file.errorString());
  if (bytes.size() > maxBytes)
    throw fail(QStringLiteral("the file is larger than %1 MB").arg(maxBytes / 1000000));
  return bytes;
}

// A file that does not exist is no error and changes nothing. A link with a missing target also
// fails exists(), but goes on and is reported as not being a regular file.
void ReadFile(const QString &fileName, TDocument &document, TLibraries &libraries, const TWarningFn &warn) {
  if (!QFileInfo(fileName).exists() && !QFileInfo(fileName).isSymLink())
    return;
  const QByteArray bytes = ReadWholeFile(fileName, MaxDocumentBytes);
  if (bytes.isEmpty())
    throw EQuoltError(QStringLiteral("Cannot read \"%1\": the file is empty").arg(fileName));
  // Puts the file name in front of parsing errors. ReadWholeFile stays outside because its
  // messages already contain the name.
  try {
    ReadXml(bytes, fileName, document, libraries, warn);
  } catch (const EQuoltError &e) {
    throw EQuoltError(QStringLiteral("\"%1\": %2").arg(fileName, e.Message()));
  }
}

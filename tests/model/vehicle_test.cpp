/*
 * Checks that the axle and weight figures of a vehicle survive the way through container type
 * libraries and plans, and that they take part in telling types apart. Types are built or taken
 * from the factory set, written to XML in memory and read into a new document and new libraries.
 * Some tests edit the XML in between, to see that impossible figures are refused with the field
 * named and that unknown elements are skipped. No test here touches a file on disk; the names
 * passed to ReadXml are only labels.
 */
#include "model/containerops.h"
#include "model/document.h"
#include "model/errors.h"
#include "model/libraries.h"
#include "model/xmlreader.h"
#include "model/xmlwriter.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

// The result refers to a type held by the library, so types must outlive it. Callers below take a
// copy, which they can change without touching the library and keep across another call. EXPECT
// does not stop on a missing description, the failure is merely recorded before the pointer is
// used.
const TContainerType &Factory(TContainerTypes &types, const char *description) {
  types.CreateFactoryTypes();
  const TContainerType *t = types.FindByDescription(QString::fromUtf8(description));
  EXPECT_NE(t, nullptr) << description;
  return *t;
}

// Every figure differs from its default, so a field lost on the way shows.
TVehicle Odd(TVehicleKind kind) {
  // Walks the field table, so a field added there is covered without a change here. The running
  // value grows by 7 from 101.5: the first field gets 108.5, the second 115.5. A share gets a
  // tenth of it, 11.55 instead of 115.5, which keeps it within a percentage. Fields without an
  // element for this kind keep their default, as they would not be written.
  TVehicle v = DefaultVehicle(kind);
  float value = 101.5f;
  for (const TVehicleField &f : VehicleFields())
    if (f.Element(kind))
      v.*f.Member = f.Check == TVehicleField::Share ? (value += 7) / 10 : (value += 7);
  // The reader refuses trailer axles that are not behind the king pin, and the running values
  // follow the table order, so the distance is set explicitly.
  if (kind == TVehicleKind::SemiTrailer)
    v.TrailerAxles = v.KingPin + 5000;
  return v;
}

// A type library and a plan keep every figure of both kinds; the vehicle is
// the last child and a container writes none.
TEST(Vehicles, TypesAndPlansRoundTrip) {
  for (TVehicleKind kind : {TVehicleKind::RigidTruck, TVehicleKind::SemiTrailer}) {
    SCOPED_TRACE(VehicleKindName(kind));
    TContainerTypes types;
    TContainerType *t = types.Add(std::make_unique<TContainerType>("Road", "Mine", 2480, 2600, 9000, 12000));
    t->Vehicle = Odd(kind);
    // Has no vehicle, which is why exactly one <vehicle> is expected in the library below.
    types.Add(std::make_unique<TContainerType>("Boxes", "Plain", 2300, 2300, 6000, 20000));
    // With true the whole library is written; with false only the types whose ExportMark is set.
    const QByteArray xml = ContainerTypesToXml(types, true);
    EXPECT_EQ(xml.count("<vehicle>"), 1);
    EXPECT_TRUE(xml.contains("</vehicle>\r\n  </containertype>")) << xml.toStdString();
    TDocument doc;
    TLibraries libs;
    ReadXml(xml, QStringLiteral("mine.containertypes"), doc, libs);
    ASSERT_EQ(libs.ContainerTypes.Count(), 2);
    EXPECT_EQ(libs.ContainerTypes[0]->Vehicle, t->Vehicle);
    EXPECT_FALSE(libs.ContainerTypes[1]->Vehicle.IsVehicle());
    // Comparing bytes also catches differences in fields that are not compared one by one above.
    EXPECT_EQ(ContainerTypesToXml(libs.ContainerTypes, true), xml);

    // The containers are made from the library that was read back, so the figures in the plan have
    // already been through XML once.
    AddContainer(doc.Containers, libs.ContainerTypes, "Mine");
    AddContainer(doc.Containers, libs.ContainerTypes, "Plain");
    const QByteArray plan = DocumentToXml(doc);
    EXPECT_TRUE(plan.contains("<type>Mine</type>\r\n  <vehicle>")) << plan.toStdString();
    TDocument back;
    ReadXml(plan, QStringLiteral("plan.quolt"), back, libs);
    ASSERT_EQ(back.Containers.Count(), 2);
    EXPECT_EQ(back.Containers[0]->Vehicle, t->Vehicle);
    EXPECT_EQ(back.Containers[0]->TypeName, "Mine");
    EXPECT_FALSE(back.Containers[1]->Vehicle.IsVehicle());
    EXPECT_EQ(DocumentToXml(back), plan);
  }
}

// The same sizes with other axle figures is another type, and a plan's
// vehicle with figures the library does not know is a custom one.
TEST(Vehicles, FiguresTellTypesApart) {
  TContainerTypes types;
  // A copy, so that changing the limit below leaves the library's own type as the one to compare
  // with.
  TContainerType changed = Factory(types, "Semi-trailer 13.6 m");
  EXPECT_TRUE(types.IsDuplicate(changed));
  changed.Vehicle.DriveLimit = 11000;
  EXPECT_FALSE(types.IsDuplicate(changed));
  // Insert returns true for a key that is not there yet, so it must agree with IsDuplicate on what
  // counts as the same type.
  EXPECT_TRUE(TContainerTypeKeys(types).Insert(changed));
  TContainers containers;
  ApplyType(*containers.AddNew(), changed);
  // No library type has this drive limit, so the container is named after the type it resembles,
  // marked as custom, and keeps its figures.
  MatchTypes(containers, types);
  EXPECT_EQ(containers[0]->TypeName, "Semi-trailer 13.6 m (custom)");
  EXPECT_EQ(TypeOf(*containers[0]).Vehicle, changed.Vehicle);
}

// Figures that cannot describe a vehicle are refused where they are read,
// naming the field; so are an unknown kind and a number that is none.
TEST(Vehicles, ImpossibleFiguresAreRefusedNamingTheField) {
  TContainerTypes types;
  const TContainerType semi = Factory(types, "Semi-trailer 13.6 m");
  const TContainerType truck = Factory(types, "Truck 7.2 m 18 t");
  // Each case replaces one piece of the written XML and names a part of the message expected for
  // it. An empty replacement takes the element out: a missing wheelbase is refused just like one
  // of 0.
  struct Case {
    const TContainerType *type;
    const char *from, *to, *message;
  } cases[] = {
      {&semi, "<wheelbase>3600</wheelbase>", "<wheelbase>0</wheelbase>", "tractor wheelbase must be above 0"},
      {&truck, "<wheelbase>5000</wheelbase>", "<wheelbase>-1</wheelbase>", "wheelbase must be above 0"},
      {&semi, "<traileraxlescentre>9300</traileraxlescentre>",
       "<traileraxlescentre>1500</traileraxlescentre>",
       "trailer axles behind front wall must be behind the king pin"},
      {&semi, "<traileraxles>4910</traileraxles>", "<traileraxles>-5</traileraxles>",
       "trailer axles empty must not be below 0"},
      {&truck, "<rearlimit>11500</rearlimit>", "<rearlimit>0</rearlimit>", "rear axle limit must be above 0"},
      {&semi, "<grosslimit>40000</grosslimit>", "<grosslimit>nan</grosslimit>", "<grosslimit>"},
      {&semi, "<driveshare>25</driveshare>", "<driveshare>120</driveshare>", "least drive axle share"},
      {&semi, "<kind>semitrailer</kind>", "<kind>bus</kind>", "'bus' is no vehicle kind"},
      {&truck, "<wheelbase>5000</wheelbase>", "", "wheelbase must be above 0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to);
    TContainerTypes one;
    one.Add(std::make_unique<TContainerType>(*c.type));
    // A second, unchanged type follows the bad one; the count of 0 at the end shows that reading
    // stopped before it.
    one.Add(std::make_unique<TContainerType>(*types[0]));
    QByteArray xml = ContainerTypesToXml(one, true);
    // Without this a factory figure that was changed would leave nothing to replace, and the case
    // would test an unedited file.
    ASSERT_TRUE(xml.contains(c.from));
    xml.replace(c.from, c.to);
    TDocument doc;
    TLibraries libs;
    try {
      ReadXml(xml, QStringLiteral("bad.containertypes"), doc, libs);
      ADD_FAILURE() << "read";
    } catch (const EQuoltError &e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.Message().toStdString();
    }
    EXPECT_EQ(libs.ContainerTypes.Count(), 0); // nothing computed from it, nothing after it
  }
  // The nan in the table above is reported by its element. Here VehicleProblem is asked directly,
  // with a NaN set in memory, and must name the field itself.
  TVehicle nan = semi.Vehicle;
  nan.KingPin = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(VehicleProblem(nan), "king pin behind front wall is no number");
  // A default vehicle is no vehicle at all and therefore has no problem to report.
  EXPECT_TRUE(VehicleProblem(TVehicle()).isEmpty());
}

// A file from a newer version may add figures: they are skipped, not refused.
TEST(Vehicles, UnknownChildrenAreSkipped) {
  TContainerTypes types;
  const TContainerType truck = Factory(types, "Truck 7.2 m 18 t");
  TContainerTypes one;
  one.Add(std::make_unique<TContainerType>(truck));
  QByteArray xml = ContainerTypesToXml(one, true);
  // The unknown element has a child of its own, so the reader must skip the whole subtree and then
  // go on with the known figures behind it.
  xml.replace("<kind>rigid</kind>", "<kind>rigid</kind><tyres><front>2</front></tyres>");
  TDocument doc;
  TLibraries libs;
  ReadXml(xml, QStringLiteral("new.containertypes"), doc, libs);
  ASSERT_EQ(libs.ContainerTypes.Count(), 1);
  EXPECT_EQ(libs.ContainerTypes[0]->Vehicle, truck.Vehicle);
}

} // namespace

#include "editing/itemfields.h"
#include "model/container.h"
#include "model/packagecap.h"
#include "model/packinglist.h"
#include "model/sizebounds.h"
#include "optimizer/countfitting.h"
#include "settings/translation.h"
#include "settings/units.h"
#include <algorithm>
#include <cmath>

void TItemFields::Prepare(const TContainer *container, int colorIndex) {
  *this = TItemFields{};
  ColorIndex = colorIndex;
  if (container) {
    ContainerWidth = container->Width;
    ContainerHeight = container->Height;
    ContainerLength = container->Length;
    ContainerMaxLoad = container->MaxLoad;
    ContainerDescription = container->Description;
    ContainerTypeName = container->TypeName;
  }
}

float RoundedMillimetres(float mm) {
  // In double and back: a 1e20 mm size from a file must not pass through int.
  const double r = std::nearbyint(double(mm));
  return std::isfinite(r) ? static_cast<float>(r) : 0.0f;
}

void TItemFields::LoadItem(const TPackingListItem &item, bool editing) {
  if (editing || item.Width != 0)
    Width = RoundedMillimetres(item.Width);
  if (editing || item.Height != 0)
    Height = RoundedMillimetres(item.Height);
  if (editing || item.Depth != 0)
    Depth = RoundedMillimetres(item.Depth);
  if (editing || item.Weight != 0)
    Weight = item.Weight;
  if (editing)
    BaseHeight = item.BaseHeight;
  if (editing || item.Quantity() != 0)
    Quantity = item.Quantity();
  Flags = item.Flags;
  MaxLoadOnTop = item.MaxLoadOnTop;
  if (editing)
    Stop = item.Stop;
  Description = item.Description;
  ColorIndex = item.ColorIndex;
  IMDGClass = item.IMDGClass;
  IMDGSubClass1 = item.IMDGSubClass1;
  IMDGSubClass2 = item.IMDGSubClass2;
  UNNumber = item.UNNumber;
  Shape = item.Shape;
}

void TItemFields::ChooseContainerType(const TContainerType &type) {
  ContainerWidth = type.Width;
  ContainerHeight = type.Height;
  ContainerLength = type.Length;
  ContainerMaxLoad = type.MaxLoad;
  ContainerDescription = ContainerTypeName = type.Description;
  ChosenType = &type;
}

void TItemFields::StoreInto(TPackingListItem &item) const {
  item.Description = Description;
  item.IMDGClass = IMDGClass;
  item.IMDGSubClass1 = IMDGSubClass1;
  item.IMDGSubClass2 = IMDGSubClass2;
  item.UNNumber = UNNumber;
  item.Shape = Shape;
  item.Width = Width;
  item.Depth = Depth;
  item.Height = Height;
  item.Weight = Weight > 0 ? Weight : 0;
  item.Flags = Flags;
  item.MaxLoadOnTop = MaxLoadOnTop;
  item.Stop = std::clamp(Stop, 1, kStopCap);
  item.ColorIndex = ColorIndex;
  item.BaseHeight = BaseHeight;
}

bool ReadMaxLoadOnTop(const QString &text, float &limit) {
  if (text.trimmed().isEmpty()) {
    limit = NoLoadLimit;
    return true;
  }
  const float kg = ParseWeight(text.trimmed(), std::nanf(""));
  if (!(std::isfinite(kg) && kg >= 0))
    return false;
  limit = kg;
  return true;
}

bool QuantityAboveCap(const TItemFields &f) {
  return f.Quantity > kPackageCap;
}

bool ItemOkAllowed(const TItemFields &f) {
  return f.Width >= kMinItemSize && f.Height >= kMinItemSize && f.Depth >= kMinItemSize && f.Quantity > 0 &&
         !QuantityAboveCap(f);
}

TItemCapacity ItemCapacity(const TItemFields &f) {
  TItemCapacity c;
  c.QuantityRed = QuantityAboveCap(f);
  const double itemVolume = double(f.Width) * f.Height * f.Depth;
  const double containerVolume = double(f.ContainerWidth) * f.ContainerHeight * f.ContainerLength;
  // Sizes of 0 or less leave nothing to count; tiny packages in a big
  // container would take too long to count on every keystroke.
  if (f.ContainerWidth == 0 || !(f.Width > 0 && f.Height > 0 && f.Depth > 0) ||
      containerVolume > 30000 * itemVolume)
    return c;
  c.Computed = true;
  c.Count = CountFittingFor(f.Shape, f.Flags, f.ContainerDescription, f.Width, f.Height, f.Depth, f.Weight,
                            f.ContainerWidth, f.ContainerHeight, f.ContainerLength, f.ContainerMaxLoad,
                            f.ContainerTypeName, f.MaxLoadOnTop);
  QString text = c.Count < 1 ? Text(5021) : Text(5020);
  if (c.Count >= 1) {
    const qsizetype at = text.indexOf(QLatin1String("%i"));
    if (at >= 0)
      text.replace(at, 2, QString::number(c.Count));
  }
  const qsizetype s = text.indexOf(QLatin1String("%s"));
  if (s >= 0)
    text.replace(s, 2, f.ContainerDescription.isEmpty() ? f.ContainerTypeName : f.ContainerDescription);
  c.Text = text;
  c.QuantityRed = c.QuantityRed || c.Count < f.Quantity;
  return c;
}

float PalletBaseHeight(float height) {
  return height > 750 ? 150.0f : height / 5;
}

void LearnPackageType(const TItemFields &f, TPackingList &library) {
  if (f.Description.isEmpty())
    return;
  TPackingListItem *type = library.FindByDescription(f.Description);
  if (!type)
    type = new TPackingListItem(&library);
  f.StoreInto(*type);
  type->Stop = 1; // where this shipment is unloaded says nothing of the type
}

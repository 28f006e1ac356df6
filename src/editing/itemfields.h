#pragma once
#include <QString>
#include <cstdint>

class TContainer;
class TContainerType;
class TPackingList;
class TPackingListItem;

// The working values of the item editor and the rules that decide on them;
// no widgets here, so every rule is tested on its own.
struct TItemFields {
  int Quantity = 0;                       // 0: not entered
  float Width = 0, Height = 0, Depth = 0; // mm; 0 or less: not entered
  float BaseHeight = 0;                   // mm, pallets only
  float Weight = 0;                       // kg; 0: not entered
  QString Description;
  std::uint8_t Flags = 0;
  float MaxLoadOnTop = -1; // kg; below 0: no limit (NoLoadLimit), 0: nothing on top
  int Stop = 1;            // 1..kStopCap; a package type leaves it as it is
  int ColorIndex = 0;      // as stored; shown modulo 5
  std::uint8_t Shape = 0;
  QString IMDGClass, IMDGSubClass1, IMDGSubClass2, UNNumber;
  // The container the capacity is computed for.
  float ContainerWidth = 0, ContainerHeight = 0, ContainerLength = 0, ContainerMaxLoad = 0;
  QString ContainerDescription, ContainerTypeName;
  const TContainerType *ChosenType = nullptr; // picked with the link; null: unchanged

  // A new item for container (may be null) in colour colorIndex.
  void Prepare(const TContainer *container, int colorIndex);
  // Takes an item (editing) or a package type (not editing: zero values do
  // not overwrite what was entered). Sizes are rounded to whole mm; editing
  // also takes the pallet base.
  void LoadItem(const TPackingListItem &item, bool editing);
  void ChooseContainerType(const TContainerType &type);
  // Copies the item's own values (not the quantity) into item.
  void StoreInto(TPackingListItem &item) const;
  // Same values (an editor left with OK on what it was given changed nothing).
  bool operator==(const TItemFields &) const = default;
};

// Reads a typed max. load on top: empty is no limit (NoLoadLimit), a weight
// from 0 up the limit in kg (the current unit unless typed). False, and
// limit unchanged, for anything else.
bool ReadMaxLoadOnTop(const QString &text, float &limit);

// OK needs three sizes and a quantity from 1 to the package cap.
bool ItemOkAllowed(const TItemFields &f);
bool QuantityAboveCap(const TItemFields &f);

// What the capacity line shows.
struct TItemCapacity {
  bool Computed = false; // false: the line and the link are empty
  int Count = 0;
  QString Text;
  bool QuantityRed = false; // more packages than fit, or above the cap
};
TItemCapacity ItemCapacity(const TItemFields &f);

// A pallet's base: 150 mm when it is higher than 750 mm, else a fifth.
float PalletBaseHeight(float height);
// A size typed in the editor: rounded to whole mm in floating point.
float RoundedMillimetres(float mm);

// "Learn Package Types": stores what was confirmed as a package type (found
// by description or new). Nothing without a description.
void LearnPackageType(const TItemFields &f, TPackingList &library);

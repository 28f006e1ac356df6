#pragma once
#include <QString>

class TPackingListItem;

// An item's handling restrictions in words, in the current language and
// weight unit: "cannot be tilted, must be topmost, max. load on top 50 kg".
QString RestrictionsText(const TPackingListItem &item);

#pragma once
#include "settings/translation.h"

// A count with its noun: Text(oneId) for exactly 1 ("1 package"), else
// Text(manyId) with the count for %1 ("0 packages", "12 packages").
inline QString CountText(qint64 count, int oneId, int manyId) {
  return count == 1 ? Text(oneId) : Text(manyId).arg(count);
}

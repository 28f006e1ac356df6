#pragma once
#include "model/errors.h"
#include "model/packagecap.h"
#include "model/packinglist.h"

// What a reader adds, counted against the package cap in constant time per
// step: a file of millions of rows must not cost a pass over the list each.
class TPackageBudget {
public:
  explicit TPackageBudget(const TPackingList &list)
      : m_packages(list.PackageCount()), m_items(list.Count()) {}

  // Throws EQuoltError when n more packages would take the plan past the cap.
  void TakePackages(qint64 n) {
    if (n < 0 || m_packages + n > kPackageCap)
      throw EQuoltError(QStringLiteral("%1 packages take the plan past %2, more than one plan may hold")
                            .arg(n)
                            .arg(kPackageCap));
    m_packages += n;
  }
  // The same for one more item; items without packages count too.
  void TakeItem() {
    if (m_items + 1 > kPackageCap)
      throw EQuoltError(QStringLiteral("more than %1 items, more than one plan may hold").arg(kPackageCap));
    ++m_items;
  }

private:
  qint64 m_packages, m_items;
};

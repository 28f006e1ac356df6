/*
 * Compares a packing list with the one read back from its export, item by item in the same order.
 * Texts, counts and flags must match exactly, while sizes and weights may differ by the rounding
 * of the exported unit.
 */
#pragma once
#include "model/packinglist.h"
#include <gtest/gtest.h>

// What was read back equals what was written, sizes within the tolerances,
// as new unplaced items coloured by row.
inline void ExpectReadBack(const TPackingList &list, const TPackingList &back, double mmTolerance,
                           double kgTolerance) {
  // Stops here when the counts differ, since the loop indexes both lists by the same number.
  ASSERT_EQ(back.Count(), list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    const TPackingListItem &a = *list[i], &b = *back[i];
    EXPECT_EQ(b.Description, a.Description);
    EXPECT_EQ(b.Quantity(), a.Quantity());
    EXPECT_EQ(b.Shape, a.Shape);
    EXPECT_EQ(b.Flags, a.Flags);
    EXPECT_NEAR(b.Width, a.Width, mmTolerance);
    EXPECT_NEAR(b.Depth, a.Depth, mmTolerance);
    EXPECT_NEAR(b.Height, a.Height, mmTolerance);
    EXPECT_NEAR(b.Weight, a.Weight, kgTolerance);
    EXPECT_EQ(b.HasLoadLimit(), a.HasLoadLimit());
    if (a.HasLoadLimit())
      EXPECT_NEAR(b.MaxLoadOnTop, a.MaxLoadOnTop, kgTolerance);
    EXPECT_EQ(b.Stop, a.Stop);
    EXPECT_EQ(b.IMDGClass, a.IMDGClass);
    EXPECT_EQ(b.UNNumber, a.UNNumber);
    // Five colours repeat, so row 5 has colour 0 again.
    EXPECT_EQ(b.ColorIndex, i % 5);
    EXPECT_TRUE(b.AllUnplaced());
  }
}

#include "packinglist.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { TPackingList l; EXPECT_TRUE(l.AllUnplaced()); }

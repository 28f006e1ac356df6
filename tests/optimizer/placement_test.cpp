#include "placement.h"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) {}

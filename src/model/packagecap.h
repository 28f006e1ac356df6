#pragma once

// The most packages one count from the user or a file may ask for: an item's
// quantity, a pattern block, a spreadsheet row, a whole benchmark problem.
// Far above what any container plan holds, far below what exhausts memory.
constexpr int kPackageCap = 100000;

// The highest delivery stop an item may have; stops count from 1.
constexpr int kStopCap = 999;

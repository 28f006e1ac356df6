#pragma once

// The colours packages of an item are drawn in, by the item's colour index
// (modulo their number): the 3D view, the grid's swatches and the web page
// agree on them.
struct TItemColour {
  int Red, Green, Blue;
};
constexpr int kItemColourCount = 5;
inline const TItemColour *ItemColours() {
  static constexpr TItemColour colours[kItemColourCount] = {
      {184, 178, 255}, {216, 216, 191}, {237, 204, 227}, {198, 176, 91}, {182, 241, 180}};
  return colours;
}

#pragma once
#include <cstdint>
#include <vector>

class TLinesNode;
class TMaterialLibrary;
class TSceneNode;

// One walk over the scene per frame: a 64-bit digest of everything the
// scene's geometry is built from (tree, placements, sizes, visibility,
// material names and the library's colours, lights, height fields), and the
// shown line loops, which are drawn per frame instead.
//
// Nodes keep their fields public and many places write them, so a change
// counter would miss writes; the digest sees every one. The camera's
// placement and the line loops' points are left out: moving them must not
// rebuild the geometry.
struct TSceneFingerprint {
  std::uint64_t Digest = 0;
  std::vector<const TLinesNode *> LineLoops; // shown ones, in scene order

  void Take(const TSceneNode *root, const TMaterialLibrary *materials);
};

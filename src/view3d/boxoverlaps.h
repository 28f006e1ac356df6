#pragma once
#include <array>
#include <cstdint>
#include <vector>

// A box whose sides run along the world axes, in world space.
struct TAlignedBox {
  std::array<float, 3> Lo, Hi;
  bool Edges = true; // whether its edges are drawn (only those can stand in for others)
};

// What need not be drawn where opaque boxes sit against each other, as
// packages in a load do (drawn a fraction of a millimetre apart): a face
// against an equal face of another box is never seen from outside, and its
// edges, which the other box has too, would only be drawn twice. Software OpenGL pays for every primitive on
// one thread, and in a packed load these are most of them.
struct TBoxOverlaps {
  // Per box, bit 2 * axis + side: the face at Lo (side 0) or Hi (side 1) of
  // that world axis lies against another box's equal face.
  std::vector<std::uint8_t> HiddenFaces;
  // Per box, bit 4 * axis + 2 * a + b: the edge along that world axis at Lo
  // or Hi (a, b: 0 or 1) of the next two axes (axis + 1, axis + 2, modulo 3)
  // is one another box with edges draws.
  std::vector<std::uint16_t> DuplicateEdges;

  static int FaceBit(int axis, int side) { return 2 * axis + side; }
  static int EdgeBit(int axis, int a, int b) { return 4 * axis + 2 * a + b; }
};

// Finds them, keeping its working memory from one scene to the next (fresh
// pages cost more than the search at 100,000 packages).
class TBoxOverlapFinder {
public:
  TBoxOverlapFinder();
  ~TBoxOverlapFinder();
  // Coordinates closer than tolerance count as the same. Empty masks
  // (nothing hidden) above a million boxes. Valid until the next call.
  const TBoxOverlaps &Find(const std::vector<TAlignedBox> &boxes, float tolerance);

private:
  // Per axis, each box's Lo and Hi as the id of its cluster: sorted values
  // closer than the tolerance to a cluster's first value share its id, so
  // near-equal coordinates compare equal.
  struct TSnapped {
    std::vector<std::uint32_t> Lo[3], Hi[3];
  };
  struct TRecord {
    std::uint64_t Key;
    std::uint32_t Value;
  };
  void Sort(std::vector<TRecord> &records, int bits);
  void Snap(const std::vector<TAlignedBox> &boxes, float tolerance);
  void FindHiddenFaces(const std::vector<TAlignedBox> &boxes);

  TBoxOverlaps m_out;
  TSnapped m_snapped;
  std::vector<TRecord> m_records, m_other, m_sorted;
  std::vector<std::uint32_t> m_count;
};

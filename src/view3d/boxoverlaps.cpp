#include "view3d/boxoverlaps.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t MaxBoxes = 1u << 20; // coordinate ids fit 21 bits
constexpr int IdBits = 21;

// Floats as unsigned integers in the same order.
std::uint32_t Ordered(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u & 0x80000000u ? ~u : u | 0x80000000u;
}

} // namespace

// Sorts records by the low bits of their keys (a multiple of 16), stably,
// 16 bits a pass: a comparison sort took as long as all the rest.
void TBoxOverlapFinder::Sort(std::vector<TRecord> &records, int bits) {
  m_sorted.resize(records.size());
  m_count.resize(1u << 16);
  for (int shift = 0; shift < bits; shift += 16) {
    std::fill(m_count.begin(), m_count.end(), 0);
    for (const TRecord &r : records)
      ++m_count[r.Key >> shift & 0xffff];
    std::uint32_t sum = 0;
    for (std::uint32_t &c : m_count)
      sum += std::exchange(c, sum);
    for (const TRecord &r : records)
      m_sorted[m_count[r.Key >> shift & 0xffff]++] = r;
    records.swap(m_sorted);
  }
}

void TBoxOverlapFinder::Snap(const std::vector<TAlignedBox> &boxes, float tolerance) {
  TSnapped &s = m_snapped;
  std::vector<TRecord> &values = m_records;
  values.resize(2 * boxes.size());
  for (int axis = 0; axis < 3; ++axis) {
    const auto a = static_cast<std::size_t>(axis);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      values[2 * i] = {Ordered(boxes[i].Lo[a]), static_cast<std::uint32_t>(2 * i)};
      values[2 * i + 1] = {Ordered(boxes[i].Hi[a]), static_cast<std::uint32_t>(2 * i + 1)};
    }
    Sort(values, 32);
    s.Lo[axis].resize(boxes.size());
    s.Hi[axis].resize(boxes.size());
    std::uint32_t id = 0;
    float first = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const std::uint32_t slot = values[k].Value;
      const float value = (slot & 1 ? boxes[slot / 2].Hi : boxes[slot / 2].Lo)[a];
      if (k == 0)
        first = value;
      else if (value - first > tolerance) {
        ++id;
        first = value;
      }
      (slot & 1 ? s.Hi[axis] : s.Lo[axis])[slot / 2] = id;
    }
  }
}

// Per axis, the faces at Hi and those at Lo sorted by plane and one corner
// of the rectangle across, then joined in one pass (a hash table of all
// faces missed the cache at every step). A face against an equal face of
// another box also shares its four edges: the box whose face is at Lo
// leaves them to the other, which keeps them unless it sits against a third
// box at its own Lo, and so on down to one that keeps them.
void TBoxOverlapFinder::FindHiddenFaces(const std::vector<TAlignedBox> &boxes) {
  const TSnapped &s = m_snapped;
  TBoxOverlaps &out = m_out;
  const std::size_t count = boxes.size();
  std::vector<TRecord> &his = m_records, &los = m_other;
  his.resize(count);
  los.resize(count);
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const auto key = [&](std::uint32_t plane, std::size_t i) {
      return std::uint64_t(plane) << (2 * IdBits) | std::uint64_t(s.Lo[u][i]) << IdBits | s.Lo[v][i];
    };
    for (std::size_t i = 0; i < count; ++i) {
      const auto box = static_cast<std::uint32_t>(i);
      his[i] = {key(s.Hi[axis][i], i), box};
      los[i] = {key(s.Lo[axis][i], i), box};
    }
    Sort(his, 64);
    Sort(los, 64);
    for (std::size_t h = 0, l = 0; h < count && l < count;) {
      if (his[h].Key < los[l].Key) {
        ++h;
        continue;
      }
      if (los[l].Key < his[h].Key) {
        ++l;
        continue;
      }
      std::size_t lEnd = l;
      while (lEnd < count && los[lEnd].Key == his[h].Key)
        ++lEnd;
      for (; h < count && his[h].Key == los[l].Key; ++h)
        for (std::size_t k = l; k < lEnd; ++k) {
          const std::size_t i = his[h].Value, other = los[k].Value;
          if (other == i || s.Hi[u][i] != s.Hi[u][other] || s.Hi[v][i] != s.Hi[v][other])
            continue; // a box thinner than the tolerance, or another rectangle
          out.HiddenFaces[i] |= std::uint8_t(1u << TBoxOverlaps::FaceBit(axis, 1));
          out.HiddenFaces[other] |= std::uint8_t(1u << TBoxOverlaps::FaceBit(axis, 0));
          if (boxes[i].Edges)
            for (int c = 0; c < 2; ++c)
              out.DuplicateEdges[other] |=
                  std::uint16_t(1u << TBoxOverlaps::EdgeBit(u, c, 0) | 1u << TBoxOverlaps::EdgeBit(v, 0, c));
        }
      l = lEnd;
    }
  }
}

TBoxOverlapFinder::TBoxOverlapFinder() = default;
TBoxOverlapFinder::~TBoxOverlapFinder() = default;

const TBoxOverlaps &TBoxOverlapFinder::Find(const std::vector<TAlignedBox> &boxes, float tolerance) {
  m_out.HiddenFaces.assign(boxes.size(), 0);
  m_out.DuplicateEdges.assign(boxes.size(), 0);
  if (boxes.size() < 2 || boxes.size() > MaxBoxes)
    return m_out;
  Snap(boxes, tolerance);
  FindHiddenFaces(boxes);
  return m_out;
}

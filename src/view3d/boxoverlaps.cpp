#include "view3d/boxoverlaps.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t MaxBoxes = 1u << 20; // coordinate ids fit 21 bits
constexpr int IdBits = 21;

// Per axis, each box's Lo and Hi as the id of its cluster: sorted values
// closer than the tolerance to a cluster's first value share its id, so
// near-equal coordinates compare equal.
struct TSnapped {
  std::vector<std::uint32_t> Lo[3], Hi[3];
};

// Floats as unsigned integers in the same order.
std::uint32_t Ordered(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u & 0x80000000u ? ~u : u | 0x80000000u;
}

TSnapped Snap(const std::vector<TAlignedBox> &boxes, float tolerance) {
  TSnapped s;
  // Value bits above, slot below: sorted by the value in two stable passes
  // of 16 bits (a comparison sort took as long as all the rest).
  std::vector<std::uint64_t> keys(2 * boxes.size()), other(keys.size());
  std::vector<std::uint32_t> count(1u << 16);
  for (int axis = 0; axis < 3; ++axis) {
    const auto a = static_cast<std::size_t>(axis);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      keys[2 * i] = std::uint64_t(Ordered(boxes[i].Lo[a])) << 32 | (2 * i);
      keys[2 * i + 1] = std::uint64_t(Ordered(boxes[i].Hi[a])) << 32 | (2 * i + 1);
    }
    for (int shift : {32, 48}) {
      std::fill(count.begin(), count.end(), 0);
      for (std::uint64_t k : keys)
        ++count[k >> shift & 0xffff];
      std::uint32_t sum = 0;
      for (std::uint32_t &c : count)
        sum += std::exchange(c, sum);
      for (std::uint64_t k : keys)
        other[count[k >> shift & 0xffff]++] = k;
      keys.swap(other);
    }
    s.Lo[axis].resize(boxes.size());
    s.Hi[axis].resize(boxes.size());
    std::uint32_t id = 0;
    float first = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const auto slot = static_cast<std::uint32_t>(keys[k]);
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
  return s;
}

// Five coordinate ids and an axis.
struct TKey {
  std::uint64_t A = 0, B = 0;
  TKey(int axis, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2, std::uint32_t i3, std::uint32_t i4)
      : A(i0 | std::uint64_t(i1) << IdBits | std::uint64_t(i2) << (2 * IdBits)),
        B(i3 | std::uint64_t(i4) << IdBits | std::uint64_t(axis) << (2 * IdBits)) {}
  bool operator==(const TKey &o) const { return A == o.A && B == o.B; }
  std::uint64_t Hash() const {
    std::uint64_t h = A * 0x9e3779b97f4a7c15ULL ^ (B + 0x632be59bd9b4e019ULL) * 0xc2b2ae3d27d4eb4fULL;
    return h ^ (h >> 29);
  }
};

// Keys to the first value stored under them, open addressing.
class TKeyTable {
public:
  explicit TKeyTable(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count)
      size *= 2;
    m_slots.resize(size);
    m_mask = size - 1;
  }
  // The value stored under key, after storing value there if it was free.
  std::uint32_t Insert(const TKey &key, std::uint32_t value) {
    for (std::size_t i = key.Hash() & m_mask;; i = (i + 1) & m_mask) {
      TSlot &s = m_slots[i];
      if (!s.Used) {
        s = {key, value, true};
        return value;
      }
      if (s.Key == key)
        return s.Value;
    }
  }
  // The value under key, or None.
  static constexpr std::uint32_t None = ~0u;
  std::uint32_t Find(const TKey &key) const {
    for (std::size_t i = key.Hash() & m_mask;; i = (i + 1) & m_mask) {
      const TSlot &s = m_slots[i];
      if (!s.Used)
        return None;
      if (s.Key == key)
        return s.Value;
    }
  }

private:
  struct TSlot {
    TKey Key{0, 0, 0, 0, 0, 0};
    std::uint32_t Value = 0;
    bool Used = false;
  };
  std::vector<TSlot> m_slots;
  std::size_t m_mask;
};

// The face of box i at side of axis: its plane and the rectangle across it.
TKey FaceKey(const TSnapped &s, std::size_t i, int axis, int side) {
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  return {axis, (side ? s.Hi : s.Lo)[axis][i], s.Lo[u][i], s.Hi[u][i], s.Lo[v][i], s.Hi[v][i]};
}

// A face against an equal face of another box also shares its four edges:
// the box whose face is at Lo leaves them to the other, which keeps them
// unless it sits against a third box at its own Lo, and so on down to one
// that keeps them.
void FindHiddenFaces(const std::vector<TAlignedBox> &boxes, const TSnapped &s, TBoxOverlaps &out) {
  const std::size_t count = boxes.size();
  // Faces at Lo by plane and rectangle, each chained to the next equal one.
  TKeyTable first(3 * count);
  std::vector<std::uint32_t> next(3 * count, TKeyTable::None);
  for (std::size_t i = 0; i < count; ++i)
    for (int axis = 0; axis < 3; ++axis) {
      const auto face = static_cast<std::uint32_t>(3 * i + static_cast<std::size_t>(axis));
      const std::uint32_t head = first.Insert(FaceKey(s, i, axis, 0), face);
      if (head != face) { // behind the head, which stays first
        next[face] = next[head];
        next[head] = face;
      }
    }
  for (std::size_t i = 0; i < count; ++i)
    for (int axis = 0; axis < 3; ++axis)
      for (std::uint32_t f = first.Find(FaceKey(s, i, axis, 1)); f != TKeyTable::None; f = next[f]) {
        const std::size_t other = f / 3;
        if (other == i) // a box thinner than the tolerance
          continue;
        out.HiddenFaces[i] |= std::uint8_t(1u << TBoxOverlaps::FaceBit(axis, 1));
        out.HiddenFaces[other] |= std::uint8_t(1u << TBoxOverlaps::FaceBit(axis, 0));
        if (boxes[i].Edges) {
          const int u = (axis + 1) % 3, v = (axis + 2) % 3;
          for (int k = 0; k < 2; ++k)
            out.DuplicateEdges[other] |=
                std::uint16_t(1u << TBoxOverlaps::EdgeBit(u, k, 0) | 1u << TBoxOverlaps::EdgeBit(v, 0, k));
        }
      }
}

} // namespace

TBoxOverlaps FindBoxOverlaps(const std::vector<TAlignedBox> &boxes, float tolerance) {
  TBoxOverlaps out;
  out.HiddenFaces.assign(boxes.size(), 0);
  out.DuplicateEdges.assign(boxes.size(), 0);
  if (boxes.size() < 2 || boxes.size() > MaxBoxes)
    return out;
  const TSnapped s = Snap(boxes, tolerance);
  FindHiddenFaces(boxes, s, out);
  return out;
}

#pragma once
#include <memory>
#include <vector>

// An axis-aligned box in a container's frame (mm): lowest corner and size.
struct TBox {
  float X = 0, Y = 0, Z = 0;
  float DX = 0, DY = 0, DZ = 0;
  TBox() = default;
  TBox(float x, float y, float z, float dx, float dy, float dz) : X(x), Y(y), Z(z), DX(dx), DY(dy), DZ(dz) {}
};

// An ordered list of boxes that owns them: the free space of a container.
class TSpace {
public:
  int Count() const { return static_cast<int>(m_boxes.size()); }
  TBox *operator[](int i) const { return m_boxes[static_cast<std::size_t>(i)].get(); }
  TBox *Add(float x, float y, float z, float dx, float dy, float dz) {
    m_boxes.push_back(std::make_unique<TBox>(x, y, z, dx, dy, dz));
    return m_boxes.back().get();
  }
  TBox *AddCopy(const TBox &b) {
    m_boxes.push_back(std::make_unique<TBox>(b));
    return m_boxes.back().get();
  }
  int IndexOf(const TBox *b) const {
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
      if (m_boxes[i].get() == b)
        return static_cast<int>(i);
    return -1;
  }
  void Delete(int i) { m_boxes.erase(m_boxes.begin() + i); }
  void Clear() {
    while (!m_boxes.empty())
      m_boxes.pop_back();
  }
  std::vector<std::unique_ptr<TBox>> &Boxes() { return m_boxes; }
  const std::vector<std::unique_ptr<TBox>> &Boxes() const { return m_boxes; }

private:
  std::vector<std::unique_ptr<TBox>> m_boxes;
};

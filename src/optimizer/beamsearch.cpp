#include "optimizer/beamsearch.h"
#include "optimizer/blocks.h"
#include "optimizer/fillable.h"
#include "optimizer/maximalspaces.h"
#include "optimizer/sizefilter.h"
#include "optimizer/workers.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace thorough {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kManyKinds = 20;
// With support and more kinds than this, the lowest space is filled first
// (see Pick).
constexpr std::size_t kLowFirstKinds = 40;
// With support, blocks are ranked by their contact share only with more
// kinds than this (see Candidates).
constexpr std::size_t kContactKinds = 60;
using TPlacedBlocks = std::vector<std::pair<int, std::array<int, 3>>>; // block, lowest corner

struct TState {
  TMaximalSpaces Spaces;
  std::vector<int> Remain;
  std::vector<char> Forbidden; // kinds that may no longer join this container
  double Weight = 0;
  long long Volume = 0;
  TPlacedBlocks Placed;
  // With load limits, per placed block: kg that may still come on top of
  // any one of its packages (TBlock::Room less what was put on it since).
  std::vector<double> Room;
  std::uint64_t Key = 0; // the same for states holding the same blocks at the same places
  // Along the length, for a vehicle's axles: kg·units about the front wall,
  // and the first and last unit taken.
  double Moment = 0;
  int Front = std::numeric_limits<int>::max(), Back = 0;
};

// What one thread changes while it judges a node.
struct TScratch {
  std::vector<std::pair<double, int>> Scored;
  std::vector<int> Reach; // scratch of Reach's callers
  std::vector<char> Seen; // scratch of Reach
  // What lies against each face of the chosen space (see SpaceFaces).
  std::vector<std::array<int, 4>> Faces[6];
};

struct TChoice {
  int Space = -1;
  bool Left = true, Front = true; // the space's corner next to the container's
};

class TSearch {
public:
  TSearch(const TProblem &p, const TSearchOptions &o)
      : m_p(p), m_o(o), m_limits(HasLoadLimits(p)), m_workers(o.Threads),
        m_scratch(static_cast<std::size_t>(m_workers.Count())) {}

  TLoading Run() {
    TBlockOptions bo;
    // Without support, many kinds make few perfect blocks: blocks of two
    // that fill 98 % of their cuboid then won 0.7 to 1.5 points on the
    // benchmark sets of 50 to 100 kinds. With support, or with few kinds,
    // blocks with gaps lost more than they won.
    bo.MinFill = !m_p.Support && m_p.Kinds.size() > kManyKinds ? 0.98 : 1.0;
    bo.MaxBlocks = m_o.MaxBlocks;
    // A fifth of the time (at most 3 s) for making blocks.
    const double budget = m_o.Deadline.Never() ? 10 : m_o.Deadline.Left();
    bo.Deadline = TDeadline::In(std::clamp(budget / 5, 0.0, 3.0), m_o.Deadline.Cpu);
    if (m_o.MaxEvaluations > 0)
      bo.Deadline = TDeadline(); // the same blocks on any machine
    // Making blocks may take seconds: Cancel is asked meanwhile too, at
    // once and then every 50 ms.
    m_reported = Clock::time_point();
    bo.Stopped = [this] {
      Report(false);
      return m_stopped.load();
    };
    m_blocks = MakeBlocks(m_p, bo);
    if (m_o.Seed != 0)
      ShuffleTies();
    for (const TKind &k : m_p.Kinds)
      m_total += 1LL * k.Size[0] * k.Size[1] * k.Size[2] * k.Count;
    m_capacity = 1LL * m_p.Size[0] * m_p.Size[1] * m_p.Size[2];
    MakeFillTables();
    std::vector<std::array<int, 3>> sizes;
    for (int i : m_blocks.Order) {
      const TBlock &b = m_blocks.Blocks[static_cast<std::size_t>(i)];
      m_volumes.push_back(b.Volume);
      sizes.push_back({b.Size[0], b.Size[1], b.Size[2]});
    }
    m_sizes = TSizeFilter(sizes);

    TState root{TMaximalSpaces(m_p.Size, m_p.Support), {}, {}, 0, 0, {}, {}};
    for (const TKind &k : m_p.Kinds)
      root.Remain.push_back(k.Count);
    if (!m_p.Incompatible.empty())
      root.Forbidden.assign(m_p.Kinds.size(), 0);
    for (const TObstacle &o : m_p.Occupied)
      root.Spaces.Occupy({{o.Lo[0], o.Lo[1], o.Lo[2]}, {o.Hi[0], o.Hi[1], o.Hi[2]}}, o.Top, MinSide(root));
    root.Spaces.DropThin(MinSide(root));
    m_reported = Clock::now();
    for (int width = 1; !Done() && width < (1 << 24); width *= 2)
      if (!Pass(root, width))
        break; // every choice seen
    Report(true);
    return m_best;
  }

private:
  bool Done() {
    if (m_evaluations == 0)
      return false; // one greedy loading at least, however short the time
    if (m_stopped || (m_bestLegal && m_best.Volume >= std::min(m_total, m_capacity)))
      return true;
    if (m_o.MaxEvaluations > 0)
      return m_evaluations >= m_o.MaxEvaluations;
    return m_o.Deadline.Passed();
  }

  // Called on the search's own thread only.
  void Report(bool last) {
    if (!m_o.Progress)
      return;
    const auto now = Clock::now();
    if (!last && now - m_reported < std::chrono::milliseconds(50))
      return;
    m_reported = now;
    if (!m_o.Progress(m_best.Volume))
      m_stopped = true;
  }

  void ShuffleTies() {
    auto key = [this](int i) {
      std::uint32_t h = m_o.Seed ^ (static_cast<std::uint32_t>(i) * 2654435761u);
      h ^= h >> 15, h *= 2246822519u, h ^= h >> 13;
      return h;
    };
    const auto &b = m_blocks.Blocks;
    std::stable_sort(m_blocks.Order.begin(), m_blocks.Order.end(), [&](int x, int y) {
      if (b[static_cast<std::size_t>(x)].Volume != b[static_cast<std::size_t>(y)].Volume)
        return b[static_cast<std::size_t>(x)].Volume > b[static_cast<std::size_t>(y)].Volume;
      return key(x) < key(y);
    });
  }

  int MinSide(const TState &s) const {
    int side = 0;
    for (std::size_t k = 0; k < m_p.Kinds.size(); ++k)
      if (s.Remain[k] > 0 && (s.Forbidden.empty() || !s.Forbidden[k])) {
        const int *z = m_p.Kinds[k].Size;
        const int m = std::min({z[0], z[1], z[2]});
        side = side == 0 ? m : std::min(side, m);
      }
    return side == 0 ? std::numeric_limits<int>::max() : side;
  }

  // The space nearest to a corner of the container (the distances to the
  // walls compared smallest first), the larger on a tie.
  TChoice Pick(const TState &s) const {
    TChoice best;
    std::array<int, 3> bestKey{};
    long long bestVolume = 0;
    const auto &spaces = s.Spaces.Spaces();
    for (int i = 0; i < static_cast<int>(spaces.size()); ++i) {
      const TSpace &sp = spaces[static_cast<std::size_t>(i)];
      const int left = sp.Lo[0], right = m_p.Size[0] - sp.Hi[0];
      const int front = sp.Lo[2];
      int back = m_p.Size[2] - sp.Hi[2];
      std::array<int, 3> key{std::min(left, right), sp.Lo[1], std::min(front, back)};
      std::sort(key.begin(), key.end());
      if (m_lowFirst) {
        // With support, a space above the floor only stands on full tops
        // of blocks: filling low first keeps those tops few and level.
        // With 50 to 100 kinds (blocks of few packages, tops at many
        // heights) that won 0.3 to 1.9 points; with 20 to 40 it lost up
        // to 0.4.
        const int wall = std::min(left, right), end = std::min(front, back);
        key = {sp.Lo[1], std::min(wall, end), std::max(wall, end)};
      }
      if (m_p.FromFront) {
        key = {front, std::min(left, right), sp.Lo[1]};
        back = front + 1; // the corner at the front wall
      }
      const long long v = sp.Volume();
      if (best.Space < 0 || key < bestKey || (key == bestKey && v > bestVolume)) {
        best = {i, left <= right, front <= back};
        bestKey = key;
        bestVolume = v;
      }
    }
    return best;
  }

  // The placed blocks a load put on the region at height y can reach: those
  // whose tops touch it, those under them, and so on down. A superset of
  // the packages that share the load (by whole blocks), so it is safe.
  void Reach(const TState &s, int y, int x0, int x1, int z0, int z1, TScratch &t) const {
    std::vector<int> &out = t.Reach;
    out.clear();
    t.Seen.assign(s.Placed.size(), 0);
    std::vector<std::array<int, 5>> todo{{y, x0, x1, z0, z1}};
    while (!todo.empty()) {
      const std::array<int, 5> r = todo.back();
      todo.pop_back();
      if (r[0] <= 0)
        continue; // the floor
      for (std::size_t i = 0; i < s.Placed.size(); ++i) {
        if (t.Seen[i])
          continue;
        const TBlock &b = m_blocks.Blocks[static_cast<std::size_t>(s.Placed[i].first)];
        const std::array<int, 3> &at = s.Placed[i].second;
        if (at[1] + b.Size[1] != r[0] || std::min(r[2], at[0] + b.Size[0]) <= std::max(r[1], at[0]) ||
            std::min(r[4], at[2] + b.Size[2]) <= std::max(r[3], at[2]))
          continue;
        t.Seen[i] = 1;
        out.push_back(static_cast<int>(i));
        todo.push_back({at[1], at[0], at[0] + b.Size[0], at[2], at[2] + b.Size[2]});
      }
    }
  }

  // kg that may still be put anywhere on the space's floor.
  double RoomBelow(const TState &s, const TSpace &sp, TScratch &t) const {
    double room = std::numeric_limits<double>::infinity();
    if (!m_limits || sp.Lo[1] <= 0)
      return room;
    Reach(s, sp.Lo[1], sp.Lo[0], sp.Hi[0], sp.Lo[2], sp.Hi[2], t);
    for (int i : t.Reach)
      room = std::min(room, s.Room[static_cast<std::size_t>(i)]);
    return room;
  }

  bool Fits(const TState &s, const TSpace &sp, const TBlock &b, double roomBelow) const {
    for (int a = 0; a < 3; ++a)
      if (b.Size[a] > sp.Size(a))
        return false;
    if (b.Weight > roomBelow + 1e-9)
      return false;
    if ((b.Floor && sp.Lo[1] != 0) || (b.Column && sp.Hi[1] != m_p.Size[1]))
      return false;
    if (m_p.MaxLoad > 0 && s.Weight + b.Weight > m_p.MaxLoad + 1e-9)
      return false;
    for (const auto &[k, n] : b.Need)
      if (s.Remain[static_cast<std::size_t>(k)] < n ||
          (!s.Forbidden.empty() && s.Forbidden[static_cast<std::size_t>(k)]))
        return false;
    return true;
  }

  // Up to count blocks that fit the chosen space, best first; the space is
  // dropped from s while none fits. False when no space is left.
  bool Candidates(TState &s, TChoice &c, std::size_t count, std::vector<int> &out, bool &more,
                  TScratch &t) const {
    std::vector<std::pair<double, int>> &scored = t.Scored;
    out.clear();
    while (!s.Spaces.Spaces().empty()) {
      more = false;
      c = Pick(s);
      const TSpace &sp = s.Spaces.Spaces()[static_cast<std::size_t>(c.Space)];
      const double roomBelow = RoomBelow(s, sp, t);
      bool faces = false; // SpaceFaces done, when the first block needs it
      // A score never exceeds the packed volume and the blocks come largest
      // first: once a block's volume is below the count-th best score so
      // far, no later block can enter.
      scored.clear();
      auto worse = [](const auto &x, const auto &y) { return x.first > y.first; };
      // Blocks larger than the space cannot fit: start behind them.
      const std::size_t first =
          static_cast<std::size_t>(std::partition_point(m_volumes.begin(), m_volumes.end(),
                                                        [v = sp.Volume()](long long x) { return x > v; }) -
                                   m_volumes.begin());
      // Only blocks no longer than the space on any axis (by the filter's
      // coarse bounds) are read: most blocks fail there.
      const int side[3] = {sp.Size(0), sp.Size(1), sp.Size(2)};
      const TSizeFilter::TRows rows = m_sizes.Rows(side);
      bool ended = false;
      for (std::size_t w = first / 64; w < m_sizes.Words() && !ended; ++w) {
        std::uint64_t bits = TSizeFilter::Bits(rows, w);
        if (w == first / 64)
          bits &= ~std::uint64_t(0) << (first % 64);
        for (; bits != 0; bits &= bits - 1) {
          const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
          if (scored.size() >= count && double(m_volumes[at]) < scored.front().first) {
            more = ended = true;
            break;
          }
          const int i = m_blocks.Order[at];
          const TBlock &b = m_blocks.Blocks[static_cast<std::size_t>(i)];
          if (!Fits(s, sp, b, roomBelow))
            continue;
          double score = Score(sp, b);
          if (scored.size() >= count && score < scored.front().first) {
            more = true;
            continue; // the contact can only lower it
          }
          if (score > 0 && m_contact) {
            // Blocks that touch walls and blocks on more of their faces
            // leave fewer ragged gaps than Score sees in one space.
            // Squared, this won 0.1 to 0.7 points per benchmark set (more
            // than 1 or 3).
            if (!faces)
              SpaceFaces(s, sp, c, t);
            faces = true;
            const double share = Contact(sp, c, b, t);
            score *= share * share;
          }
          scored.push_back({score, i});
          std::push_heap(scored.begin(), scored.end(), worse);
          if (scored.size() > count) {
            std::pop_heap(scored.begin(), scored.end(), worse);
            scored.pop_back();
            more = true;
          }
        }
      }
      // Blocks the filter skipped still count for telling a wider beam that
      // something was left out: some block behind the last one read is
      // below the bar when the smallest is (volumes fall along Order).
      if (!ended && scored.size() >= count && first < m_volumes.size() &&
          double(m_volumes.back()) < scored.front().first)
        more = true;
      if (!scored.empty()) {
        std::sort_heap(scored.begin(), scored.end(), worse);
        for (const auto &[score, i] : scored)
          out.push_back(i);
        return true;
      }
      s.Spaces.Remove(c.Space);
    }
    return false;
  }

  // Packed volume less the volume the block leaves too thin to fill (at
  // m_lossWeight): along each axis, the gap beside the block shrinks to the
  // longest run of package sides that fits it.
  double Score(const TSpace &sp, const TBlock &b) const {
    double kept = 1;
    for (int a = 0; a < 3; ++a) {
      const int gap = sp.Size(a) - b.Size[a];
      kept *= double(b.Size[a] + Fill(a, gap));
    }
    return double(b.Volume) - m_lossWeight * (double(sp.Volume()) - kept);
  }

  // Collects, per face of the space, the faces of walls, cargo loaded
  // before and placed blocks that lie in its plane, as rectangles (lo, hi
  // along the plane's first axis, lo, hi along its second). Faces 0-2 are
  // those at the chosen corner (x, y, z), 3-5 the opposite ones.
  void SpaceFaces(const TState &s, const TSpace &sp, const TChoice &c, TScratch &t) const {
    const bool low[3] = {c.Left, true, c.Front};
    for (int i = 0; i < 6; ++i) {
      const int a = i % 3, u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
      const bool atLo = (i < 3) == low[a];
      const int plane = atLo ? sp.Lo[a] : sp.Hi[a];
      auto &f = t.Faces[i];
      f.clear();
      if (plane == 0 || plane == m_p.Size[a]) {
        f.push_back({0, m_p.Size[u], 0, m_p.Size[v]});
        continue;
      }
      auto add = [&](const int lo[3], const int hi[3]) {
        if ((atLo ? hi[a] : lo[a]) == plane)
          f.push_back({lo[u], hi[u], lo[v], hi[v]});
      };
      for (const TObstacle &o : m_p.Occupied)
        add(o.Lo, o.Hi);
      for (const auto &[block, at] : s.Placed) {
        const int *size = m_blocks.Blocks[static_cast<std::size_t>(block)].Size;
        const int hi[3] = {at[0] + size[0], at[1] + size[1], at[2] + size[2]};
        add(at.data(), hi);
      }
    }
  }

  // The share of the block's surface that touches walls, cargo or blocks
  // when placed in the chosen corner: its corner faces always lie in the
  // space's planes, the others only where it fills the space.
  double Contact(const TSpace &sp, const TChoice &c, const TBlock &b, const TScratch &t) const {
    const int lo[3] = {c.Left ? sp.Lo[0] : sp.Hi[0] - b.Size[0], sp.Lo[1],
                       c.Front ? sp.Lo[2] : sp.Hi[2] - b.Size[2]};
    double touch = 0, all = 0;
    for (int i = 0; i < 6; ++i) {
      const int a = i % 3, u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
      all += double(b.Size[u]) * b.Size[v];
      if (i >= 3 && b.Size[a] != sp.Size(a))
        continue;
      const int u1 = lo[u] + b.Size[u], v1 = lo[v] + b.Size[v];
      for (const auto &r : t.Faces[i]) {
        const int du = std::min(u1, r[1]) - std::max(lo[u], r[0]);
        const int dv = std::min(v1, r[3]) - std::max(lo[v], r[2]);
        if (du > 0 && dv > 0)
          touch += double(du) * dv;
      }
    }
    return std::min(1.0, touch / all);
  }

  // The longest length up to gap that sides of the kinds fill exactly.
  int Fill(int a, int gap) const { return m_fill[a].Longest(gap); }

  void MakeFillTables() {
    for (int a = 0; a < 3; ++a) {
      std::vector<int> sides;
      for (const TKind &k : m_p.Kinds)
        for (int d = 0; d < 6; ++d)
          if ((k.Directions >> d) & 1) {
            int e[3];
            Extents(k, d, e);
            sides.push_back(e[a]);
          }
      // No gap exceeds the container's side.
      m_fill[a] = TFillable(std::move(sides), m_p.Size[a]);
    }
  }

  void Place(TState &s, const TChoice &c, int block, TScratch &t) const {
    const TBlock &b = m_blocks.Blocks[static_cast<std::size_t>(block)];
    const TSpace sp = s.Spaces.Spaces()[static_cast<std::size_t>(c.Space)];
    std::array<int, 3> pos{c.Left ? sp.Lo[0] : sp.Hi[0] - b.Size[0], sp.Lo[1],
                           c.Front ? sp.Lo[2] : sp.Hi[2] - b.Size[2]};
    TSpace occupied{{pos[0], pos[1], pos[2]}, {pos[0] + b.Size[0], pos[1] + b.Size[1], pos[2] + b.Size[2]}};
    int top[4] = {b.Top[0], b.Top[1], b.Top[2], b.Top[3]};
    if (b.Column) {
      occupied.Hi[1] = m_p.Size[1]; // nothing may come above
      top[2] = top[3] = 0;
    }
    for (const auto &[k, n] : b.Need) {
      s.Remain[static_cast<std::size_t>(k)] -= n;
      if (!s.Forbidden.empty())
        for (std::size_t j = 0; j < m_p.Kinds.size(); ++j)
          if (m_p.Incompatible[static_cast<std::size_t>(k)][j])
            s.Forbidden[j] = 1;
    }
    s.Weight += b.Weight;
    s.Volume += b.Volume;
    s.Moment += b.Weight * (pos[2] + b.Size[2] / 2.0);
    s.Front = std::min(s.Front, pos[2]), s.Back = std::max(s.Back, pos[2] + b.Size[2]);
    if (m_limits) {
      Reach(s, pos[1], pos[0], pos[0] + b.Size[0], pos[2], pos[2] + b.Size[2], t);
      for (int i : t.Reach)
        s.Room[static_cast<std::size_t>(i)] -= b.Weight;
      s.Room.push_back(b.Room);
    }
    s.Placed.push_back({block, pos});
    std::uint64_t h = (static_cast<std::uint64_t>(block) << 40) ^ (static_cast<std::uint64_t>(pos[0]) << 24) ^
                      (static_cast<std::uint64_t>(pos[1]) << 12) ^ static_cast<std::uint64_t>(pos[2]);
    h ^= h >> 33, h *= 0xff51afd7ed558ccdULL, h ^= h >> 33, h *= 0xc4ceb9fe1a85ec53ULL, h ^= h >> 33;
    s.Key += h;
    s.Spaces.Occupy(occupied, top, MinSide(s));
  }

  // Completes s greedily (the largest block that fits, every time); returns
  // the volume reached, and the blocks when that is more than bar.
  long long Complete(TState s, TScratch &t, long long bar, bool barLegal, TPlacedBlocks &blocks,
                     char &legal) const {
    TChoice c;
    std::vector<int> one;
    bool more = false;
    while (Candidates(s, c, 1, one, more, t))
      Place(s, c, one.front(), t);
    legal = Legal(s);
    if (Beats(s.Volume, legal, bar, barLegal))
      blocks = std::move(s.Placed);
    return s.Volume;
  }

  // Whether the vehicle's axles can carry the state's load (always, for a container).
  bool Legal(const TState &s) const {
    if (!m_p.AxlesKeepable || s.Placed.empty())
      return true;
    constexpr double mm = 1.0 / UnitsPerMm;
    return m_p.AxlesKeepable(s.Weight, s.Moment * mm, s.Front * mm, s.Back * mm);
  }

  // A loading the axles carry beats every one they do not; then volume.
  static bool Beats(long long volume, bool legal, long long bar, bool barLegal) {
    return legal != barLegal ? legal : volume > bar;
  }

  // Judges the children by their greedy completions on all threads and
  // takes the results in the children's order, so the outcome is that of
  // judging them one by one. Only the clock or a stop (never which thread
  // was faster) leaves some unjudged: value -1. False when the search must
  // end.
  bool Judge(const std::vector<TState> &children, std::vector<long long> &values, std::vector<char> &legal) {
    std::size_t n = children.size();
    if (m_o.MaxEvaluations > 0)
      n = std::min<std::size_t>(n,
                                static_cast<std::size_t>(std::max(0LL, m_o.MaxEvaluations - m_evaluations)));
    values.assign(children.size(), -1);
    std::vector<TPlacedBlocks> blocks(n);
    legal.assign(children.size(), 1);
    const long long bar = m_best.Volume;
    const bool barLegal = m_bestLegal;
    const bool timed = m_o.MaxEvaluations <= 0;
    const bool first = m_evaluations == 0; // one greedy loading at least, however short the time
    m_workers.Run(n, [&](std::size_t i, int worker) {
      if (!(first && i == 0) && (m_stopped || (timed && m_o.Deadline.Passed())))
        return;
      values[i] = Complete(children[i], m_scratch[static_cast<std::size_t>(worker)], bar, barLegal, blocks[i],
                           legal[i]);
      if (worker == 0)
        Report(false);
    });
    for (std::size_t i = 0; i < n; ++i) {
      if (values[i] < 0)
        continue;
      ++m_evaluations;
      if (Beats(values[i], legal[i], m_best.Volume, m_bestLegal)) {
        m_best.Volume = values[i];
        m_bestLegal = legal[i];
        m_best.Boxes.clear();
        for (const auto &[block, pos] : blocks[i])
          ExpandBlock(m_blocks.Blocks, block, pos.data(), m_best.Boxes);
        Report(true);
      }
    }
    Report(false);
    return n == children.size() && !Done() &&
           std::none_of(values.begin(), values.end(), [](long long v) { return v < 0; });
  }

  // One beam pass of the given width; false when it never had to leave a
  // choice out (a wider pass would find nothing new).
  bool Pass(const TState &root, int width) {
    const std::size_t branch = static_cast<std::size_t>(std::max(1.0, std::ceil(std::sqrt(double(width)))));
    const std::size_t beam =
        static_cast<std::size_t>(std::max<std::size_t>(1, static_cast<std::size_t>(width) / branch));
    bool cut = false;
    std::vector<TState> level{root}, children;
    std::vector<int> choices;
    std::vector<long long> values;
    std::vector<char> legal;
    while (!level.empty() && !Done()) {
      children.clear();
      for (TState &node : level) {
        TChoice c;
        bool more = false;
        if (!Candidates(node, c, branch, choices, more, m_scratch[0]))
          continue;
        cut = cut || more;
        for (int block : choices) {
          children.push_back(node);
          Place(children.back(), c, block, m_scratch[0]);
        }
      }
      const bool go = Judge(children, values, legal);
      if (!go)
        return true;
      // Children whose completion the axles carry first, then by volume.
      std::vector<std::pair<std::pair<char, long long>, TState>> next;
      for (std::size_t i = 0; i < children.size(); ++i)
        next.emplace_back(std::pair{legal[i], values[i]}, std::move(children[i]));
      std::stable_sort(next.begin(), next.end(),
                       [](const auto &a, const auto &b) { return a.first > b.first; });
      // The same blocks placed in another order make the same state: keep one.
      std::unordered_set<std::uint64_t> keys;
      std::erase_if(next, [&keys](const auto &n) { return !keys.insert(n.second.Key).second; });
      if (next.size() > beam) {
        cut = true;
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(beam), next.end());
      }
      level.clear();
      for (auto &n : next)
        level.push_back(std::move(n.second));
    }
    return cut;
  }

  const TProblem &m_p;
  const TSearchOptions &m_o;
  TBlockSet m_blocks;
  TLoading m_best;
  bool m_bestLegal = false; // whether the axles carry m_best (see Legal)
  long long m_total = 0, m_capacity = 0, m_evaluations = 0;
  std::atomic<bool> m_stopped = false;
  std::vector<long long> m_volumes; // packed volume of the blocks in Order
  TSizeFilter m_sizes;              // of the blocks in Order
  TFillable m_fill[3];              // lengths the sides fill exactly, per axis
  const bool m_limits;              // some kind limits the load on top
  const bool m_lowFirst = m_p.Support && m_p.Kinds.size() > kLowFirstKinds;
  // With many kinds the gap estimate counts sides of kinds already used up,
  // so it overstates the loss: at half weight the benchmark sets of 30 to
  // 100 kinds gained 0.1 to 0.9 points; with up to 20 kinds it lost 0.2.
  const double m_lossWeight = m_p.Kinds.size() > kManyKinds ? 0.5 : 1.0;
  // The contact share costs a third more time per greedy completion. With
  // support and up to 60 kinds that ate its gain: by the clock it lost 0.1
  // to 0.5 points there, and won 0.1 to 0.7 with 70 to 100 kinds.
  const bool m_contact = !m_p.Support || m_p.Kinds.size() > kContactKinds;
  TWorkers m_workers;
  std::vector<TScratch> m_scratch; // one per worker
  Clock::time_point m_reported;
};

} // namespace

TLoading SearchLoading(const TProblem &problem, const TSearchOptions &options) {
  return TSearch(problem, options).Run();
}

} // namespace thorough

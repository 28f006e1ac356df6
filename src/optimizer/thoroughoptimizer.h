#pragma once
#include "optimizer/driver.h"
#include "rules/loadrules.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TContainer;
struct TDocument;
class TContainerTypes;

constexpr int kMaxThreads = 256;

struct TThoroughOptions {
  double Seconds = 10;          // search time per container
  bool CpuSeconds = false;      // Seconds counts the CPU time of all threads together, not the wall clock
  int Threads = 0;              // that search side by side; 0: one per core
  long long MaxEvaluations = 0; // per container; when set, the run ends by work, not time, and the
                                // plan is the same on any machine and any number of threads
  int MaxBlocks = 10000;        // blocks each search chooses from
  bool Support = true;          // every package rests wholly on the floor or on packages
  std::uint32_t Seed = 0;
  TDirectionRules Directions; // replaces the item flags where given
  // Containers whose packages stay as they are: the search fills the others
  // with every package not loaded in these (a plan mended container by
  // container keeps what was already right).
  std::vector<const TContainer *> Keep;
  // Whether the first container starts from the standard optimizer's plan
  // when that keeps the rules (off when the caller already tried it).
  bool StandardFirst = true;
  // Told the container being filled (0-based) and its best utilisation so
  // far in percent; returns false to cancel (the best plan so far is kept).
  // Called on the thread that called OptimizeThoroughly.
  std::function<bool(int container, double percent)> Progress;
};

struct TThoroughResult {
  bool Cancelled = false;
  int Parked = 0;           // packages that fit nowhere
  double SearchSeconds = 0; // wall time inside the searches for the containers (the rest is overhead)
};

// Fills the containers one after the other with a block-building beam search,
// keeping each container's size and payload, the items' directions, floor
// and top rules, dangerous goods segregation and (when asked) full support;
// opens further containers through needContainer while packages remain and a
// fresh container takes some. The first container is filled at least as well
// as the standard optimizer fills it when its plan keeps the same rules.
// With items for several stops each container is filled the last stop first
// and deepest, so it unloads stop by stop (the plan checker's unloading
// rule); the time and evaluations of a container are shared by its stops.
// Packages that fit nowhere are parked in front of the first container. Sets
// the loading order; leaves empty extra containers for the caller.
TThoroughResult OptimizeThoroughly(TPackingList &list, TContainers &containers,
                                   const TNeedContainer &needContainer, const TThoroughOptions &options);

// The thorough counterpart of OptimizeDocument: a container of the named type
// when the document has none, further ones of that type, empty extra
// containers removed, the document marked modified.
TThoroughResult OptimizeDocumentThoroughly(TDocument &document, const TContainerTypes &types,
                                           const QString &typeName, const TThoroughOptions &options);

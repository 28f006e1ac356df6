#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace thorough {

// A fixed set of threads that run the jobs of one batch at a time; the
// caller's thread is worker 0 and takes part.
class TWorkers {
public:
  explicit TWorkers(int threads);
  ~TWorkers();
  TWorkers(const TWorkers &) = delete;
  TWorkers &operator=(const TWorkers &) = delete;

  int Count() const { return static_cast<int>(m_threads.size()) + 1; }

  // Runs job(i, worker) for every i below n, each once, on any worker, and
  // returns when all are done. Which worker runs which job is left to
  // timing: a job's result must not depend on it.
  void Run(std::size_t n, const std::function<void(std::size_t, int)> &job);

private:
  void Loop(int worker);
  void Take(int worker);

  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_finished;
  const std::function<void(std::size_t, int)> *m_job = nullptr;
  std::size_t m_next = 0, m_count = 0;
  int m_busy = 0;
  unsigned m_batch = 0;
  bool m_quit = false;
};

} // namespace thorough

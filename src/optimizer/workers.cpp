#include "optimizer/workers.h"
#include <algorithm>

namespace thorough {

TWorkers::TWorkers(int threads) {
  for (int w = 1; w < std::clamp(threads, 1, 256); ++w)
    m_threads.emplace_back([this, w] { Loop(w); });
}

TWorkers::~TWorkers() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  for (std::thread &t : m_threads)
    t.join();
}

void TWorkers::Take(int worker) {
  std::unique_lock lock(m_mutex);
  while (m_next < m_count) {
    const std::size_t i = m_next++;
    lock.unlock();
    (*m_job)(i, worker);
    lock.lock();
  }
}

void TWorkers::Loop(int worker) {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_quit || m_batch != seen; });
      if (m_quit)
        return;
      seen = m_batch;
      ++m_busy;
    }
    Take(worker);
    std::lock_guard lock(m_mutex);
    if (--m_busy == 0)
      m_finished.notify_all();
  }
}

void TWorkers::Run(std::size_t n, const std::function<void(std::size_t, int)> &job) {
  if (m_threads.empty() || n <= 1) {
    for (std::size_t i = 0; i < n; ++i)
      job(i, 0);
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_job = &job;
    m_next = 0, m_count = n;
    ++m_batch;
    ++m_busy; // the caller
  }
  m_wake.notify_all();
  Take(0);
  std::unique_lock lock(m_mutex);
  --m_busy;
  // Every job was handed out; wait for those still running.
  m_finished.wait(lock, [&] { return m_busy == 0; });
  m_job = nullptr;
}

} // namespace thorough

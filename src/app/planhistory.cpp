#include "app/planhistory.h"
#include <set>

// One recorded change: redo restores the plan after it, undo the plan before.
class TPlanStep : public QUndoCommand {
public:
  TPlanStep(TPlanHistory &history, const QString &text, TPlanHistory::TSnapshot before,
            TPlanHistory::TSnapshot after)
      : QUndoCommand(text), m_history(history), Before(std::move(before)), After(std::move(after)) {}
  void undo() override { Apply(*Before); }
  void redo() override {
    // Pushing calls redo: the change is already made then.
    if (m_pushed)
      Apply(*After);
    m_pushed = true;
  }

  TPlanHistory &m_history;
  const TPlanHistory::TSnapshot Before, After;

private:
  bool m_pushed = false;
  void Apply(const TPlanSnapshot &plan) {
    if (!m_history.m_replaying)
      m_history.m_apply(plan);
  }
};

namespace {
const TPlanStep *StepAt(const QUndoStack &stack, int i) {
  return static_cast<const TPlanStep *>(stack.command(i));
}
} // namespace

TPlanHistory::TPlanHistory(TApply apply, QObject *parent) : QObject(parent), m_apply(std::move(apply)) {}

void TPlanHistory::SetLimits(int steps, std::size_t bytes) {
  m_stepLimit = std::max(1, steps);
  m_byteLimit = bytes;
  Trim();
}

void TPlanHistory::Record(const QString &text, TSnapshot before, TSnapshot after) {
  // Consecutive steps share the plan between them where nothing else changed.
  if (m_stack.index() > 0 && m_stack.index() == m_stack.count()) {
    const TSnapshot &previous = StepAt(m_stack, m_stack.index() - 1)->After;
    if (previous->SamePlan(*before))
      before = previous;
  }
  m_stack.push(new TPlanStep(*this, text, std::move(before), std::move(after)));
  Trim();
}

void TPlanHistory::Clear(bool saved) {
  m_stack.clear();
  MarkSaved(saved);
}

void TPlanHistory::MarkSaved(bool saved) {
  if (saved)
    m_stack.setClean();
  else if (m_stack.isClean())
    m_stack.resetClean();
}

std::size_t TPlanHistory::BytesFrom(int first) const {
  std::set<const TPlanSnapshot *> seen;
  std::size_t bytes = 0;
  for (int i = first; i < m_stack.count(); ++i)
    for (const TSnapshot &s : {StepAt(m_stack, i)->Before, StepAt(m_stack, i)->After})
      if (seen.insert(s.get()).second)
        bytes += s->ByteSize();
  return bytes;
}

void TPlanHistory::Trim() {
  const int count = m_stack.count();
  int drop = 0;
  while (count - drop > 1 && (count - drop > m_stepLimit || BytesFrom(drop) > m_byteLimit))
    ++drop;
  if (drop == 0)
    return;
  // QUndoStack cannot drop its oldest commands by itself once it has some:
  // the newer steps are taken out and pushed anew onto an empty stack.
  struct TKept {
    QString Text;
    TSnapshot Before, After;
  };
  std::vector<TKept> kept;
  for (int i = drop; i < count; ++i)
    kept.push_back({m_stack.command(i)->text(), StepAt(m_stack, i)->Before, StepAt(m_stack, i)->After});
  const int clean = m_stack.cleanIndex() - drop; // negative: the saved state is gone
  const int index = m_stack.index() - drop;
  m_replaying = true;
  m_stack.clear();
  if (clean != 0)
    m_stack.resetClean();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    m_stack.push(new TPlanStep(*this, kept[i].Text, kept[i].Before, kept[i].After));
    if (static_cast<int>(i) + 1 == clean)
      m_stack.setClean();
  }
  m_stack.setIndex(std::max(0, index));
  m_replaying = false;
}

#pragma once
#include "model/plansnapshot.h"
#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>

// The undo history of the plan: each step keeps the plan before and after
// it, and undo and redo hand the one to restore to Apply. Bounded by a
// number of steps and a memory budget; the oldest steps go first (the
// newest one always stays). The stack's clean state is the saved plan.
class TPlanHistory : public QObject {
public:
  using TSnapshot = std::shared_ptr<const TPlanSnapshot>;
  using TApply = std::function<void(const TPlanSnapshot &plan)>;

  explicit TPlanHistory(TApply apply, QObject *parent = nullptr);

  QUndoStack &Stack() { return m_stack; }
  // At least one step; the budget in bytes.
  void SetLimits(int steps, std::size_t bytes);
  int StepLimit() const { return m_stepLimit; }

  // Records a change already made (nothing is applied now).
  void Record(const QString &text, TSnapshot before, TSnapshot after);
  // A fresh history; saved: the plan as it is now is the saved one.
  void Clear(bool saved);
  // The plan as it is now is saved (or, with false, differs from any saved
  // state the history knows of).
  void MarkSaved(bool saved);
  bool IsSaved() const { return m_stack.isClean(); }
  // What the recorded snapshots hold, each counted once.
  std::size_t ByteSize() const { return BytesFrom(0); }

  // A change under way: while one lives, nested changes join it instead of
  // recording steps of their own (also when the change throws).
  class TChange {
  public:
    explicit TChange(TPlanHistory &history) : m_history(history) { ++m_history.m_changeDepth; }
    ~TChange() { --m_history.m_changeDepth; }
    TChange(const TChange &) = delete;
    TChange &operator=(const TChange &) = delete;

  private:
    TPlanHistory &m_history;
  };
  bool ChangeUnderWay() const { return m_changeDepth > 0; }

private:
  friend class TPlanStep;
  TApply m_apply;
  QUndoStack m_stack;
  int m_stepLimit = 100;
  std::size_t m_byteLimit = 256u << 20;
  bool m_replaying = false; // rebuilding the stack: nothing is applied
  int m_changeDepth = 0;

  std::size_t BytesFrom(int first) const;
  void Trim();
};

#pragma once
#include <QString>
#include <atomic>
#include <functional>

class QWidget;

// What long work and its progress window share across threads.
struct TWorkProgress {
  std::atomic<bool> Cancel{false};
  std::atomic<int> Done{0};  // steps done so far
  std::atomic<int> Total{0}; // 0: not known, the bar moves to and fro
  bool Stopped() const { return Cancel.load(); }
};

// Runs work in a worker thread while the window keeps drawing; when it lasts
// longer than a moment, a modal progress window with Cancel appears (named
// objectName) showing label() and progress. Cancel only sets
// progress.Cancel: work must look at it and end soon. Returns when work has
// ended; true unless it was cancelled. The window is application modal, so
// nothing else changes the document while work reads it.
bool RunWithProgress(QWidget *parent, const QString &title, const std::function<QString()> &label,
                     TWorkProgress &progress, const std::function<void()> &work,
                     const QString &objectName = QStringLiteral("WorkProgress"));

// True while RunWithProgress runs work: commands that change the document
// must wait (work may be reading it).
bool IsWorkRunning();

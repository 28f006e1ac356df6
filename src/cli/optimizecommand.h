#pragma once
#include "cli/thoroughcommand.h"
#include "optimizer/thoroughoptimizer.h"
#include <QStringList>

// The arguments of quolt-cli optimize, in both modes.
struct TOptimizeArgs {
  QString In, Out, Type, Br;
  int Problem = 0;
  bool Json = false;
  bool Thorough = false; // the block-building search instead of the standard optimizer
  bool Verify = false;   // thorough only
  TThoroughOptions Options;
};

// Reads the arguments of both modes with one set of rules; the options of the
// thorough search are refused without --thorough. Returns what is wrong (an
// option with a bad value names the value), or an empty text.
QString ParseOptimizeArgs(const QStringList &args, TOptimizeArgs &o);

// quolt-cli optimize IN|--br FILE --problem N [-o OUT] [--json] [--container TYPE]
//   [--thorough [--seconds S] [--no-support] [--seed N] [--evaluations N] [--verify]]
int OptimizeCommand(const QStringList &args, const TCliHooks &hooks);

// The thorough search on several threads: by evaluations the saved plan is
// the same byte for byte, and the thread and clock options are checked.
#include "clirun.h"
#include <gtest/gtest.h>

namespace {

// Eight box types of mixed sizes, some upright only, more than the
// container holds: the beam has real choices at every level.
QString MixedProblem(const QTemporaryDir &dir) {
  // After the container's sizes and the number of types, each row holds a type number, three
  // sizes, each followed by 1 or 0 for whether that side may stand upright, and a count. The 71
  // boxes come to about 113 % of the 300 x 233 x 220 container, so some must stay behind.
  return WriteTestFile(dir.filePath("mixed.txt"), " 1\r\n 1 7\r\n 300 233 220\r\n 8\r\n"
                                                  " 1 108 0 76 0 30 1 9\r\n 2 110 0 43 1 25 1 12\r\n"
                                                  " 3 92 1 81 1 55 1 6\r\n 4 81 0 33 1 28 1 14\r\n"
                                                  " 5 120 1 99 1 73 1 3\r\n 6 111 0 70 1 48 1 7\r\n"
                                                  " 7 98 0 72 1 46 1 9\r\n 8 95 0 66 0 31 1 11\r\n");
}

TEST(CliThreads, SameEvaluationsSamePlanOnAnyThreadCount) {
  QTemporaryDir dir;
  const QString problem = MixedProblem(dir);
  for (const QString support : {QString(), QStringLiteral("--no-support")}) {
    std::vector<QByteArray> plans;
    // The first two runs use the same thread count and show a result that depends on timing
    // between threads; the third shows one that depends on the number of threads.
    for (const char *threads : {"2", "2", "1"}) {
      const QString out = dir.filePath(QStringLiteral("plan%1.quolt").arg(plans.size()));
      // The limit has to be evaluations: a time limit would stop each run at a different point of
      // the search.
      QStringList args{"optimize", "--br",          problem, "--problem", "1",     "--thorough", "--seed",
                       "5",        "--evaluations", "150",   "--threads", threads, "-o",         out};
      if (!support.isEmpty())
        args << support;
      const TRun r = Cli(args);
      ASSERT_EQ(r.code, 0) << r.err.toStdString();
      // The check needs the same support option as the search, or a plan made without the support
      // rule would be judged by it.
      QStringList verify{"info", out, "--verify"};
      if (!support.isEmpty())
        verify << support;
      const TRun check = Cli(verify);
      EXPECT_EQ(check.code, 0) << threads << " threads " << support.toStdString() << ": "
                               << check.out.toStdString();
      plans.push_back(ReadTestFile(out));
    }
    // Three empty files would also be equal, so this gives the comparisons below their meaning.
    EXPECT_FALSE(plans[0].isEmpty());
    EXPECT_EQ(plans[0], plans[1]) << "two runs on 2 threads " << support.toStdString();
    EXPECT_EQ(plans[0], plans[2]) << "2 threads and 1 " << support.toStdString();
  }
}

TEST(CliThreads, ThreadAndClockOptions) {
  QTemporaryDir dir;
  const QString problem = MixedProblem(dir);
  const QStringList base{"optimize", "--br", problem, "--problem", "1", "--thorough"};
  const TRun cpu = Cli(base + QStringList{"--cpu-seconds", "0.5", "--threads", "2", "--verify"});
  ASSERT_EQ(cpu.code, 0) << cpu.err.toStdString();
  EXPECT_TRUE(cpu.out.contains("keeps every loading rule")) << cpu.out.toStdString();
  // Each row is appended to a command that is complete without it. The values 0 and 257 lie just
  // outside the range, and a bare --threads comes last so that nothing can be taken as its value.
  const struct {
    QStringList args;
    const char *message;
  } bad[] = {
      {{"--threads", "0"}, "--threads takes a whole number of threads from 1 to 256"},
      {{"--threads", "257"}, "--threads takes a whole number of threads from 1 to 256"},
      {{"--threads", "1.5"}, "--threads takes a whole number of threads from 1 to 256"},
      {{"--threads"}, "--threads needs a value"},
      {{"--cpu-seconds", "-1"}, "--cpu-seconds takes seconds from 0 to 86400"},
      {{"--seconds", "1", "--cpu-seconds", "1"}, "one time limit"},
  };
  // Exit code 2 marks a refused command line, apart from the 1 of a plan that breaks a rule.
  for (const auto &[args, message] : bad) {
    const TRun r = Cli(base + args);
    EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
  }
  const TRun alone = Cli({"optimize", "--br", problem, "--problem", "1", "--threads", "2"});
  EXPECT_EQ(alone.code, 2);
  EXPECT_TRUE(alone.err.contains("--threads goes with --thorough")) << alone.err.toStdString();
}

} // namespace

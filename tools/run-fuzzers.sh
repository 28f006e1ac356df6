#!/usr/bin/env bash
# Builds the file readers' libFuzzer targets with clang and runs each for the
# given time (default 600 s). New inputs go to build/fuzz/corpus/<target>, the
# seeds in tests/fuzz/corpus stay as they are. A target that stops on a finding
# does not stop the others. FUZZ_TIMEOUT (default 10) is the seconds one input
# may take before it counts as a hang: raise it when the machine is busy.
# Usage: tools/run-fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DQUOLT_FUZZ=ON -DQUOLT_GUI=OFF -DQUOLT_TESTS=OFF >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=($(sed -n 's/^quolt_fuzz_target(\([a-z_]*\) [a-z_.]* \([a-z]*\).*/\1:\2/p' tests/fuzz/CMakeLists.txt))
else
  for i in "${!targets[@]}"; do
    targets[$i]=$(sed -n "s/^quolt_fuzz_target(${targets[$i]} [a-z_.]* \([a-z]*\).*/${targets[$i]}:\1/p" tests/fuzz/CMakeLists.txt)
  done
fi
for t in "${targets[@]}"; do
  name=${t%%:*} corpus=${t##*:}
  cmake --build build/fuzz -j2 --target "$name" >/dev/null
  mkdir -p "build/fuzz/corpus/$name"
  echo "== $name for $seconds s"
  mkdir -p build/fuzz/artifacts
  "build/fuzz/tests/fuzz/$name" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/artifacts/ \
      -print_final_stats=1 "build/fuzz/corpus/$name" "tests/fuzz/corpus/$corpus" 2>&1 | tail -n 12 ||
    echo "== $name stopped on a finding: see build/fuzz/artifacts"
done

#!/usr/bin/env bash
# Fails on any C++ source of the project that the checked-in .clang-format
# would change; lists each such file with clang-format's own complaint.
set -euo pipefail
cd "$1"
find src tests bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Builds the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for SECONDS (default 20). Exits
# non-zero on a finding: a crash, a sanitizer report, a broken promise, a leak,
# or an input that takes longer than 10 seconds. The finding is kept under
# build-fuzz/findings/TARGET/; replay it with build-fuzz/fuzz/fuzz_TARGET FILE.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-20}
build=$root/build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)
# Every target of fuzz/CMakeLists.txt; the seeds of each are the folder of its name.
targets=(read_records run_test numbers source)

for tool in clang-14 clang++-14; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (Debian: clang-14 libclang-rt-14-dev)" >&2; exit 2; }
done
source "$root/scripts/sanitizer-env.sh"

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_WINDOWS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

rm -rf "$build/seeds" "$build/tmp"
"$build/fuzz/make_seeds" "$build/seeds"
mkdir -p "$build/tmp" "$build/logs"
export TMPDIR=$build/tmp  # the input files of the targets

passed=0 failed=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target findings=$build/findings/$target/ log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings"
  status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4900 \
    -print_final_stats=1 -artifact_prefix="$findings" "$corpus" "$build/seeds/$target" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "fuzz_$target: ${runs:-?} runs in ${seconds} s, no finding; corpus $(ls "$corpus" | wc -l) inputs"
  else
    failed=$((failed + 1))
    echo "fuzz_$target: FINDING after ${runs:-?} runs (exit $status); log $log" >&2
    grep -E 'ERROR|broken promise|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

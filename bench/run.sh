#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Builds the benchmarks in build-bench/ (RelWithDebInfo, as the program is
# built) and runs them; arguments go to the benchmark program, by default five
# repetitions reported as mean, median and spread. Needs libbenchmark-dev.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF -DQUORVEL_WINDOWS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

echo "machine: $(nproc --all) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
[ $# -gt 0 ] || set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
exec "$build/bench/quorvel_bench" "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Start-up: from process start to the main window painted, headless, against a
# bare Qt program that shows one empty window; the median wall time and peak
# memory of each over RUNS runs (default 40), and their ratios.
#   bash bench/startup.sh [RUNS]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-40}
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" --target quorvel_startup_probe bare_window_probe >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf ' 12\r\n' >"$folder/quorvel.ini"
cd "$folder"
export QT_QPA_PLATFORM=offscreen

# measure PROBE: prints "milliseconds peak-KiB" for one run
measure() {
  local start end peak
  start=$(date +%s%N)
  peak=$("$1")
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $peak"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

program="$build/bench/windows/quorvel_startup_probe"
bare="$build/bench/windows/bare_window_probe"
"$program" >/dev/null && "$bare" >/dev/null  # warm the disk cache
: >program.txt
: >bare.txt
for _ in $(seq "$runs"); do  # alternating, so both see the same machine
  measure "$program" >>program.txt
  measure "$bare" >>bare.txt
done

program_us=$(cut -d' ' -f1 program.txt | median)
bare_us=$(cut -d' ' -f1 bare.txt | median)
program_kib=$(cut -d' ' -f2 program.txt | median)
bare_kib=$(cut -d' ' -f2 bare.txt | median)
printf 'start-up to the main window painted: %.1f ms, bare Qt window: %.1f ms, ratio %.2f\n' \
  "$(echo "$program_us / 1000" | bc -l)" "$(echo "$bare_us / 1000" | bc -l)" "$(echo "$program_us / $bare_us" | bc -l)"
printf 'peak memory: %d KiB, bare Qt window: %d KiB, ratio %.2f\n' \
  "$program_kib" "$bare_kib" "$(echo "$program_kib / $bare_kib" | bc -l)"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Each figure against its floor, in pairs run back to back so that both see the
# same machine: prints the min, median and max of the ratio over PAIRS pairs
# (default 15) for every row. Headless (offscreen) unless DISPLAY is set.
# Only the rows whose name holds FILTER when it is given (bash bench/floors.sh 5 editor).
#   bash bench/floors.sh [PAIRS [FILTER]]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/common.sh"
install_missing time  # GNU time, for the peak memory of a whole process
pairs=${1:-15}
only=${2:-}
want() { [ -z "$only" ] || [[ $1 == *"$only"* ]]; }
# QUORVEL_BENCH_BUILD: a build folder made already (of other sources, to compare), used as it is.
build=${QUORVEL_BENCH_BUILD:-$root/build-bench-windows}
if [ -z "${QUORVEL_BENCH_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
printf ' 12\r\n' >quorvel.ini
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$folder

tool="$build/tools/quorvel-tst"
probes="$build/bench/windows"
"$build/bench/make_big_test" big.tst 300 30000
"$build/bench/make_big_test" one-result.tst 300 1
mkdir big-folder empty-folder
(cd big-folder && for i in $(seq 0 19999); do
  case $((i % 4)) in 0) e=tst ;; 1) e=txt ;; 2) e=dat ;; 3) e=ini ;; esac
  : >"file-$i.$e"
done)
choices=$(printf '1 %.0s' $(seq 300))

# Microseconds of wall time of one command; its standard output goes to $out_file.
out_file=$folder/out.txt
time_us() {
  local start end
  start=$(date +%s%N)
  "$@" >"$out_file" 2>/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# min, median and max of the numbers on standard input
spread() {
  sort -g | awk '{ a[NR] = $1 } END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "min %.3f  median %.3f  max %.3f", a[1], m, a[NR] }'
}

# row NAME TARGET: reads lines "program floor" and prints the ratio's spread
row() {
  local name=$1 target=$2
  printf '%-58s %s  (target <= %s)\n' "$name" "$(awk '{ print $1 / $2 }' | spread)" "$target"
}

echo "machine: $(nproc --all) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2); $pairs pairs a row"

# Warm the disk cache and the font cache.
"$probes/quorvel_startup_probe" >/dev/null 2>&1 || true
"$probes/floor_probe" >/dev/null 2>&1 || true

# Each probe says how long it took from its launch to the end of its first
# paint, and its peak memory: "microseconds KiB".
launch() { QUORVEL_LAUNCHED_NS=$(date +%s%N) "$@"; }
if want "start-up peak memory at first paint"; then
: >startup.txt
: >memory.txt
for _ in $(seq "$pairs"); do
  read -r program_us program_kib < <(launch "$probes/quorvel_startup_probe" 2>/dev/null)
  read -r floor_us floor_kib < <(launch "$probes/floor_probe" 2>/dev/null)
  echo "$program_us $floor_us" >>startup.txt
  echo "$program_kib $floor_kib" >>memory.txt
done
row "start-up to the main window's first paint / floor program" 1.03 <startup.txt
row "peak memory at first paint / floor program" 1.02 <memory.txt
fi

if want "quorvel-tst run"; then
: >run.txt
# shellcheck disable=SC2086
for _ in $(seq "$pairs"); do
  tool_us=$(time_us "$tool" run big.tst $choices)
  dd_us=$(time_us dd if=big.tst of=/dev/null bs=64k)
  echo "$tool_us $dd_us" >>run.txt
done
row "quorvel-tst run, 300 questions + 30,000 results / dd 64 KiB" 1.5 <run.txt
fi

if want "Далее"; then
: >next.txt
for _ in $(seq "$pairs"); do
  program_us=$("$probes/window_probe" next big.tst | cut -d' ' -f1)
  press_us=$("$probes/window_probe" next one-result.tst | cut -d' ' -f1)
  read_us=$("$probes/window_probe" read big.tst | cut -d' ' -f1)
  echo "$program_us $((press_us + read_us))" >>next.txt
done
row "«Далее >>» to the results, 30,000 results / 1 result + read" 1.3 <next.txt
fi

if want "Выбор теста"; then
: >chooser.txt
for _ in $(seq "$pairs"); do
  program_us=$("$probes/window_probe" chooser "$folder/big-folder" | cut -d' ' -f1)
  empty_us=$("$probes/window_probe" chooser "$folder/empty-folder" | cut -d' ' -f1)
  ls_us=$(time_us ls -f "$folder/big-folder")
  echo "$program_us $((empty_us + ls_us))" >>chooser.txt
done
row "«Выбор теста» to the chooser, 20,000 files / empty + ls -f" 1.3 <chooser.txt
fi

if want "editor"; then
# The editor on the largest kind of test against the same editor on a sample.
editor="$probes/editor_probe"
sample="$build/examples/solar-quiz.tst"
big_kib=$((($(stat -c %s big.tst) + 1023) / 1024))
mkdir recovery
"$editor" open "$sample" recovery >/dev/null 2>&1  # warm the caches
: >editor-open.txt
: >editor-type.txt
: >editor-memory.txt
: >editor-retype.txt
for _ in $(seq "$pairs"); do
  read -r big_us _ < <(launch "$editor" open big.tst recovery 2>/dev/null)
  read -r sample_us _ < <(launch "$editor" open "$sample" recovery 2>/dev/null)
  echo "$big_us $sample_us" >>editor-open.txt
  read -r big_cpu big_peak < <("$editor" type big.tst recovery 2>/dev/null)
  read -r sample_cpu sample_peak < <("$editor" type "$sample" recovery 2>/dev/null)
  echo "$big_cpu $sample_cpu" >>editor-type.txt
  echo "$((big_peak - sample_peak)) $big_kib" >>editor-memory.txt
  rm -f recovery/*
  read -r big_cpu _ < <("$editor" retype big.tst recovery 2>/dev/null)
  read -r sample_cpu _ < <("$editor" retype "$sample" recovery 2>/dev/null)
  echo "$big_cpu $sample_cpu" >>editor-retype.txt
  rm -f recovery/*
done
row "editor: open, 300 questions + 30,000 results / sample test" 2 <editor-open.txt
row "editor: 20 keys in the title, processor time / sample test" 2 <editor-type.txt
row "editor: peak memory after them, above the sample / file size" 3 <editor-memory.txt
row "editor: 20 more keys once the copy is written, processor time / sample" 2 <editor-retype.txt
fi

if want "import"; then
# Import grows with the bank: 30,000 GIFT questions against 3,000.
gift_bank() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++)
    printf "::Вопрос %d:: Сколько будет %d + %d? {=%d ~%d ~%d ~%d}\n\n", i, i, i, 2 * i, 2 * i + 1, 2 * i - 1, i }' >"$2"
}
gift_bank 3000 small.gift
gift_bank 30000 large.gift
: >import.txt
for _ in $(seq "$pairs"); do
  large_us=$(time_us "$tool" import large.gift large.tst)
  small_us=$(time_us "$tool" import small.gift small.tst)
  echo "$large_us $small_us" >>import.txt
done
row "quorvel-tst import, 30,000 GIFT questions / 3,000" 12 <import.txt
fi

if want "by number of results"; then
# Memory does not grow with the number of results: the peak of quorvel-tst run
# and of the program's press through the scan, for 1,000, 10,000 and 30,000.
echo
echo "peak memory (KiB) by number of results:   quorvel-tst run   «Далее >>» in the windows"
for results in 1000 10000 30000; do
  "$build/bench/make_big_test" "r$results.tst" 300 "$results"
  # shellcheck disable=SC2086
  tool_kib=$(/usr/bin/time -f %M "$tool" run "r$results.tst" $choices 2>&1 >/dev/null)
  window_kib=$("$probes/window_probe" next "r$results.tst" | cut -d' ' -f2)
  printf '%8d results %20d %24d\n' "$results" "$tool_kib" "$window_kib"
done
fi


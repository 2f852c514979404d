#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Runs atspi_walk.py on a display and a D-Bus session of its own: Xvfb on a
# free display, a window manager, and the accessibility bus that the session
# starts on demand. Everything it starts ends with it, on failure too.
#   run_atspi_walk.sh PROGRAM SAMPLES-FOLDER [--dump]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1
samples=$2
shift 2

scratch=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb writes the number of the display it found free once it listens.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
deadline=$((SECONDS + 20))
until [ -s "$scratch/display" ]; do
  if [ $SECONDS -ge $deadline ] || ! kill -0 "${pids[0]}" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=:$(tr -d '\n' <"$scratch/display")
export DISPLAY

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
fi

# Debian's pyatspi belongs to the system's Python.
timeout --kill-after=5 90 dbus-run-session -- /usr/bin/python3 "$here/atspi_walk.py" \
  --program "$program" --samples "$samples" --folder "$scratch/run" "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Runs a walk of the program on a display and a D-Bus session of its own:
# Xvfb on a free display, a window manager, then the walk in its own
# dbus-run-session, ended after SECONDS. Everything it starts ends with it,
# on failure too.
#   run_on_display.sh SECONDS WALK.py PROGRAM SAMPLES-FOLDER [WALK OPTIONS...]
set -euo pipefail

seconds=$1
walk=$2
program=$3
samples=$4
shift 4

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

# Debian's pyatspi and Orca belong to the system's Python.
timeout --kill-after=5 "$seconds" dbus-run-session -- /usr/bin/python3 "$walk" \
  --program "$program" --samples "$samples" --folder "$scratch" "$@"

# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# shellcheck shell=bash
# What the scripts beside this file share (sourced, not run). The installation
# of missing Debian packages works as root and through sudo, and waits while
# another apt or dpkg holds the package database.

root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
jobs=${QUORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}  # QUORVEL_JOBS caps it on a shared machine

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# install_missing PACKAGE... (a name may carry its architecture: wine32:i386)
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [CMAKE OPTIONS...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}


# The one time written into the release packages (2026-01-01 00:00 UTC), so
# that the same sources give the same bytes.
release_epoch=1767225600

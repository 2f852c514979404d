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


# build_web_site BUILD SITE [SAMPLES]: the engine built as WebAssembly by
# Debian's emscripten in BUILD, and the site made of it in SITE, with the
# sample tests of the folder SAMPLES; SITE/quorvel-page.html is the one-file
# page that quorvel-tst html fills in. A few jobs; the build is kept for the next run.
build_web_site() {
  local build=$1 site=$2 samples=${3:-}
  # Debian's node does not look in /usr/share/nodejs, where emscripten's tools
  # find their modules.
  local -x NODE_PATH=/usr/share/nodejs
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVEL_WEB_SAMPLES="$samples" -DQUORVEL_WEB_SITE="$site" >/dev/null
  cmake --build "$build" -j "$((jobs < 3 ? jobs : 3))"
}

# The one time written into the release packages (2026-01-01 00:00 UTC), so
# that the same sources give the same bytes.
release_epoch=1767225600

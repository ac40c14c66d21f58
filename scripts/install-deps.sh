#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Runs apt-get
# only for what is missing, so a prepared machine starts at once.
set -euo pipefail
# dpkg-dev and file: cpack's Depends (dpkg-shlibdeps); man-db and groff-base:
# the manual pages' check; clang and libclang-rt-dev: the fuzz targets
# (libFuzzer); dosbox: DOS programs run in it, and the tests run it headless;
# lintian: the check of the Debian package; tmux: a renderer test draws in a
# real tmux.
packages=(build-essential cmake pkg-config libsodium-dev libcups2-dev libpulse-dev libvterm-dev libgtest-dev googletest
          dpkg-dev file man-db groff-base clang libclang-rt-dev dosbox lintian tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Builds Quintrel with AddressSanitizer (leak checks included),
# UndefinedBehaviorSanitizer and warnings as errors, runs every test, then,
# side by side, checks Quintrel as installed (manual pages, the Debian package
# from a release build and lintian, the unpacked tree run with the build
# trees moved away) and runs the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQUINTREL_SANITIZE=ON -DQUINTREL_TESTS=ON -DQUINTREL_WERROR=ON
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
# The two builds of what follows (release for the package, clang for the
# fuzz targets) and their runs share the machine; each log is shown whole
# once both have ended.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
scripts/install-check.sh build-test > "$logs/install-check.log" 2>&1 &
install_check=$!
fuzz/run.sh 20 > "$logs/fuzz.log" 2>&1 &
fuzz=$!
status=0
wait "$install_check" || status=1
echo "== install check"; cat "$logs/install-check.log"
wait "$fuzz" || status=1
echo "== fuzz targets"; cat "$logs/fuzz.log"
exit "$status"

#!/usr/bin/env bash
# Builds Quintrel with AddressSanitizer (leak checks included),
# UndefinedBehaviorSanitizer and warnings as errors, runs every test, then
# checks the build as installed (manual pages, Debian package, the installed
# tree run with the build tree moved away) and runs the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQUINTREL_SANITIZE=ON -DQUINTREL_TESTS=ON -DQUINTREL_WERROR=ON
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
scripts/install-check.sh build-test
# The fuzz targets, each for a short fixed time.
fuzz/run.sh 20

#!/usr/bin/env bash
# Checks Quintrel as a user installs it: renders the manual pages, builds the
# Debian package from a release configuration (stripped, no tests or
# benchmarks) and looks at its contents and Depends, runs lintian on it (an
# error fails), then unpacks it into a temporary root, moves the build trees
# away and runs the unpacked quintrel in a pseudo-terminal
# (tests/e2e/installed_e2e_test.cpp, from the test build).
# Usage: scripts/install-check.sh [test build directory, default build-test]
# The package is built in build-package/ (QUINTREL_PACKAGE_BUILD names
# another), with QUINTREL_JOBS parallel jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-test}"
package_build="${QUINTREL_PACKAGE_BUILD:-build-package}"
jobs="${QUINTREL_JOBS:-$(nproc)}"
scratch="$(mktemp -d)"
moved=()
cleanup() {
  local pair
  for pair in "${moved[@]}"; do
    if [ -d "${pair#*|}" ]; then mv "${pair#*|}" "${pair%%|*}"; fi
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "== manual pages"
for page in man/*.1; do
  warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    exit 1
  fi
  MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q "EXIT STATUS" || { echo "$page: does not render" >&2; exit 1; }
done

echo "== Debian package, release build in $package_build"
cmake -S . -B "$package_build" -DCMAKE_BUILD_TYPE=Release -DQUINTREL_TESTS=OFF -DQUINTREL_BENCH=OFF \
  -DQUINTREL_SANITIZE=OFF > "$scratch/package-build.log" 2>&1 || { cat "$scratch/package-build.log" >&2; exit 1; }
cmake --build "$package_build" -j"$jobs" >> "$scratch/package-build.log" 2>&1 \
  || { tail -50 "$scratch/package-build.log" >&2; exit 1; }
rm -f "$package_build"/quintrel_*.deb
(cd "$package_build" && cpack -G DEB >/dev/null)
deb="$(ls "$package_build"/quintrel_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/quintrel ./usr/bin/qtcmd ./usr/libexec/quintrel/qtmenu ./usr/libexec/quintrel/qthelp \
            ./usr/share/quintrel/qthelp.manual ./usr/share/man/man1/quintrel.1.gz ./usr/share/man/man1/qtcmd.1.gz \
            ./usr/share/doc/quintrel/copyright ./usr/share/doc/quintrel/changelog.gz; do
  grep -q " $path\$" <<<"$contents" || { echo "$deb lacks $path" >&2; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
grep -q libsodium <<<"$depends" || { echo "Depends lacks libsodium" >&2; exit 1; }
if grep -q "QUINTREL_HAVE_PULSE" "$package_build"/CMakeFiles/qtdevices.dir/flags.make 2>/dev/null; then
  grep -q libpulse <<<"$depends" || { echo "Depends lacks libpulse" >&2; exit 1; }
fi
if grep -Eq "libasan|libubsan" <<<"$depends"; then echo "Depends names a sanitizer runtime" >&2; exit 1; fi
echo "package: $(du -k "$deb" | cut -f1) KiB"
# lintian's errors fail the check; its warnings are shown. (As root, which
# CI is, it says that it is: that line is left out.)
status=0
lint="$(lintian --fail-on error "$deb" 2>&1)" || status=$?
grep -v "running with root privileges" <<<"$lint" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors on $deb" >&2; exit 1; }

echo "== the package unpacked, build trees moved away"
dpkg-deb -x "$deb" "$scratch/root"
for tree in "$build" "$package_build"; do
  mv "$tree" "$tree.moved-$$"
  moved+=("$tree|$tree.moved-$$")
done
# The test skips itself without the prefix; here it must have run.
QUINTREL_INSTALLED_PREFIX="$scratch/root/usr" "$build.moved-$$/bin/e2e_tests" --gtest_filter='InstalledTree.*' \
  | tee "$scratch/installed.log"
grep -q '^\[       OK \] InstalledTree\.' "$scratch/installed.log" || { echo "the installed tree was not run" >&2; exit 1; }

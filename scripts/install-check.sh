#!/usr/bin/env bash
# Checks a build as a user installs it: renders the manual pages, makes the
# Debian package and looks at its contents and Depends, then installs into
# a temporary prefix, moves the build tree away and runs the installed
# quintrel in a pseudo-terminal (tests/e2e/installed_e2e_test.cpp).
# Usage: scripts/install-check.sh [build directory, default build-test]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-test}"
scratch="$(mktemp -d)"
moved=""
cleanup() {
  if [ -n "$moved" ] && [ -d "$moved" ]; then mv "$moved" "$build"; fi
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

echo "== Debian package"
rm -f "$build"/quintrel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/quintrel_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/quintrel ./usr/bin/qtcmd ./usr/libexec/quintrel/qtmenu ./usr/libexec/quintrel/qthelp \
            ./usr/share/quintrel/qthelp.manual ./usr/share/man/man1/quintrel.1.gz ./usr/share/man/man1/qtcmd.1.gz; do
  grep -q " $path\$" <<<"$contents" || { echo "$deb lacks $path" >&2; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
grep -q libsodium <<<"$depends" || { echo "Depends lacks libsodium" >&2; exit 1; }
if grep -q "QUINTREL_HAVE_PULSE" "$build"/CMakeFiles/qtdevices.dir/flags.make 2>/dev/null; then
  grep -q libpulse <<<"$depends" || { echo "Depends lacks libpulse" >&2; exit 1; }
fi
rm -f "$deb"

echo "== installed tree, build tree moved away"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
moved="$build.moved-$$"
mv "$build" "$moved"
# The test skips itself without the prefix; here it must have run.
QUINTREL_INSTALLED_PREFIX="$scratch/prefix" "$moved/bin/e2e_tests" --gtest_filter='InstalledTree.*' \
  | tee "$scratch/installed.log"
grep -q '^\[       OK \] InstalledTree\.' "$scratch/installed.log" || { echo "the installed tree was not run" >&2; exit 1; }

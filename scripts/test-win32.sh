#!/usr/bin/env bash
# Cross-builds the Windows program and its tests (scripts/build-win32.sh) and runs them under Wine:
# the unit tests through CTest, each test executable in a Wine prefix of its own copied from one
# template prefix that this run sets up in a temporary folder and removes at the end.
# Usage: scripts/test-win32.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-win32}"
jobs="${TAVORIX4_JOBS:-$(nproc)}"

scripts/build-win32.sh "$build"

work="$(mktemp -d "${TMPDIR:-/tmp}/tavorix4-win32-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "== Setting up the Wine prefix that every test run copies ..."
scripts/wine-run.sh --make-prefix "$work/prefix"
export TAVORIX4_WINE_TEMPLATE="$work/prefix"
# The copies of the prefix go into the same folder, so they are removed with it.
export TMPDIR="$work"

echo "== Running the Windows unit tests under Wine ..."
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600)

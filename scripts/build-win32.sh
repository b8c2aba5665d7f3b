#!/usr/bin/env bash
# Cross-builds the Windows program Tavorix4.exe, its error-text library, help file and tests with
# MinGW-w64 in build-win32 (or the folder given). The tools that run during the build are built
# natively first, in build-win32-host, and the cross build takes them from there.
# Usage: scripts/build-win32.sh [BUILD_DIR] [CMAKE_OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-win32}"
shift || true
jobs="${TAVORIX4_JOBS:-$(nproc)}"

scripts/deps.sh build windows

host="$build-host"
echo "== Building the build machine's tools in $host ..."
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DTAVORIX4_TESTS=OFF >/dev/null
cmake --build "$host" -j"$jobs" --target tavorix_make_error_texts >/dev/null

echo "== Cross-building for Windows in $build ..."
cmake -S . -B "$build" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE="${TAVORIX4_WIN32_BUILD_TYPE:-Release}" -DTAVORIX4_WERROR=ON \
  -DTAVORIX4_HOST_TOOLS="$root/$host/HostTools.cmake" "$@" >/dev/null
cmake --build "$build" -j"$jobs"

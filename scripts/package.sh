#!/usr/bin/env bash
# Makes the Debian package of Tavorix4 from a release build in build-package/, with Debian's
# compiler and linker flags (hardened), the programs stripped and the package's dependencies
# computed from its binaries. Prints the package's path on its last line.
# Usage: scripts/package.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-package}"

scripts/deps.sh build package >&2

# Debian's flags for a hardened release build (-O2 among them, which the release type's own flags
# leave alone); CMake takes the preprocessor's flags with the compiler's.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"

echo "== Building the release build for the package in $build ..." >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DTAVORIX4_TESTS=OFF -DTAVORIX4_DEBIAN_PACKAGE=ON \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
ls -t "$build"/tavorix4_*.deb | head -n 1

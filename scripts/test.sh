#!/usr/bin/env bash
# Builds Tavorix4 and runs every test: the unit and whole-program tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, then the Windows program
# cross-built and tested under Wine (scripts/test-win32.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

scripts/deps.sh build test windows

echo "== Building the test build (sanitizers on, warnings as errors) in build-test ..."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAVORIX4_SANITIZE=ON -DTAVORIX4_WERROR=ON \
  -DTAVORIX4_BENCHMARKS=ON >/dev/null
cmake --build build-test -j"$jobs"

echo "== Running the tests ..."
(cd build-test && ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== Making the Debian package from a release build and checking it ..."
scripts/test-package.sh

echo "== Building the fuzz targets with clang in build-fuzz ..."
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVORIX4_TESTS=OFF -DTAVORIX4_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs"

echo "== Running the fuzz targets ..."
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  corpus="build-fuzz/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  echo "-- $(basename "$target")"
  log="build-fuzz/$(basename "$target").log"
  if ! "$target" -max_total_time="${TAVORIX4_FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz target $(basename "$target") failed" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || tail -n 2 "$log"
done

echo "== The Windows program ..."
TAVORIX4_LINUX_PROGRAM="$PWD/build-test/Tavorix4" scripts/test-win32.sh
echo "All tests passed."

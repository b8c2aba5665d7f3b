#!/usr/bin/env bash
# Measures Windows programs under Wine on a private Xvfb display: the time from the start of the
# program to the end of its first paint (median, minimum and maximum of N runs, each in a fresh copy
# of one Wine prefix), and the CPU that it and the whole of its Wine take while it waits, idle,
# after that paint. The minimal window program (bench/win32) is always measured first, as the
# yardstick; further programs are compared with it. A program is measurable when it writes the end
# of its first paint into the file that TAVORIX4_FIRST_PAINT_FILE names (a Windows path), as
# nanoseconds since 1970 and a line break, as MinimalWindow.exe does.
#
# Usage: scripts/measure-win32.sh [PROGRAM.exe ...]
# Environment: TAVORIX4_MEASURE_RUNS (default 9), TAVORIX4_MEASURE_IDLE_SECONDS (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
runs="${TAVORIX4_MEASURE_RUNS:-9}"
idle_seconds="${TAVORIX4_MEASURE_IDLE_SECONDS:-5}"
paint_limit=60

scripts/deps.sh build windows
echo "Cross-building bench/win32 in build-win32-bench ..."
cmake -S bench/win32 -B build-win32-bench --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win32-bench -j"$(nproc)" >/dev/null
programs=("$root/build-win32-bench/MinimalWindow.exe")
for program in "$@"; do programs+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"); done

work="$(mktemp -d)"
xvfb_pid=""
wrapper_pid=""
cleanup() {
  if [ -n "$wrapper_pid" ]; then
    kill -TERM "$wrapper_pid" 2>/dev/null || true
    wait "$wrapper_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s%N; }

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
deadline=$(($(date +%s) + 20))
until [ -s "$work/display" ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "measure-win32: Xvfb did not start" >&2; exit 1; }
  [ "$(date +%s)" -lt "$deadline" ] || { echo "measure-win32: Xvfb gave no display" >&2; exit 1; }
  sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY

start="$(now)"
scripts/wine-run.sh --make-prefix "$work/template"
setup_ms=$((($(now) - start) / 1000000))
export TAVORIX4_WINE_TEMPLATE="$work/template"
# The runs' prefixes go into the work folder, where they are found and removed with it.
export TMPDIR="$work"

# Clock ticks of user and system time that the processes of a prefix have used so far; with a
# program name, only the process running that program.
cpu_ticks() {
  local prefix="$1" name="${2:-}" total=0 pid
  for pid in $(grep -lsxF "WINEPREFIX=$prefix" --null-data /proc/[0-9]*/environ | cut -d/ -f3); do
    if [ -n "$name" ]; then
      local command=""
      IFS= read -r -d '' command <"/proc/$pid/cmdline" 2>/dev/null || true
      [[ "${command,,}" == *"${name,,}"* ]] || continue
    fi
    local stat
    stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
    # The fields after the command name, which may itself hold blanks: utime and stime are the
    # 12th and 13th of them.
    set -- ${stat##*) }
    total=$((total + ${12} + ${13}))
  done
  echo "$total"
}

percent() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

# One run: sets paint_ms, and for the idle part program_cpu and wine_cpu (percent of one core).
measure_once() {
  local program="$1" index="$2"
  local painted="$work/painted.$index" started="$work/started.$index"
  # Each program's runs use the same names: a file left by the one before must not count.
  rm -f "$painted" "$started"
  TAVORIX4_FIRST_PAINT_FILE="Z:${painted//\//\\}" TAVORIX4_WINE_STARTED_FILE="$started" \
    scripts/wine-run.sh "$program" </dev/null >/dev/null 2>&1 &
  wrapper_pid=$!
  local deadline=$(($(date +%s) + paint_limit))
  until [ -s "$painted" ]; do
    if ! kill -0 "$wrapper_pid" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
      echo "measure-win32: $(basename "$program") reported no first paint" >&2
      exit 1
    fi
    sleep 0.01
  done
  paint_ms=$((($(cat "$painted") - $(cat "$started")) / 1000000))
  local prefix
  prefix="$(echo "$work"/tavorix4-wine.*/prefix)"
  sleep 1
  local program_before wine_before
  program_before="$(cpu_ticks "$prefix" "$(basename "$program")")"
  wine_before="$(cpu_ticks "$prefix")"
  sleep "$idle_seconds"
  program_cpu="$(percent $(($(cpu_ticks "$prefix" "$(basename "$program")") - program_before)) "$idle_seconds")"
  wine_cpu="$(percent $(($(cpu_ticks "$prefix") - wine_before)) "$idle_seconds")"
  kill -TERM "$wrapper_pid"
  wait "$wrapper_pid" 2>/dev/null || true
  wrapper_pid=""
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "Wine $(WINEDEBUG=-all wine --version), display $DISPLAY, $runs runs each, idle $idle_seconds s"
echo "A new Wine prefix took $setup_ms ms to set up"
yardstick=""
for program in "${programs[@]}"; do
  : >"$work/paints"
  : >"$work/idle"
  for index in $(seq "$runs"); do
    measure_once "$program" "$index"
    echo "$paint_ms" >>"$work/paints"
    echo "$program_cpu $wine_cpu" >>"$work/idle"
  done
  paint="$(median <"$work/paints")"
  line="$(basename "$program"): start to first paint median $paint ms (min $(sort -n "$work/paints" | head -1), max $(sort -n "$work/paints" | tail -1))"
  if [ -z "$yardstick" ]; then
    yardstick="$paint"
  else
    line="$line, $(awk -v a="$paint" -v b="$yardstick" 'BEGIN { printf "%.2f", a / b }') x the minimal window"
  fi
  echo "$line"
  echo "  idle CPU, median of the runs: the program $(awk '{ print $1 }' "$work/idle" | median) %," \
    "all of its Wine $(awk '{ print $2 }' "$work/idle" | median) %"
  size="$(stat -c %s "$program")"
  echo "  size $size bytes"
done

#!/usr/bin/env bash
# Measures a desktop-window program under a virtual X display of its own: the time from its start
# to its first frame on the screen, and its peak memory by then (VmHWM, resident set) — the median,
# least and most of N runs, after one run to warm the caches that is not counted.
#
# The program reports its first paint itself: it is started with TAVORIX4_FIRST_PAINT_FD=3 and fd 3
# open on a pipe, and writes one line there once its first frame has been drawn and reached the X
# server. (From outside, the X server cannot tell a frame from the background being cleared.) The
# time runs from just before the program is started to that line; the peak memory is read 300 ms
# later, then the program is ended by its process id.
#
# Usage: scripts/measure-window.sh [-n RUNS] [PROGRAM [ARGUMENTS...]]
#   Without a program, builds a release build in build-measure and measures Tavorix4 against the
#   reference window bench/gtk/MinimalLabelWindow.c, the runs of the two taking turns so that both
#   see the same noise, and prints the ratios; then what a bare X client's scrolls of a window of
#   the grid's size take on the same server (bench/gtk/ScrollFloor.c), the long run in the window
#   against the same run headless, and the processor's use while the window waits for a key
#   (bench/gtk/WindowRunMeasure.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=11
if [ "${1:-}" = "-n" ]; then
  runs="$2"
  shift 2
fi

scripts/deps.sh build test desktop desktop-test
compare=0
if [ $# -eq 0 ]; then
  compare=1
  jobs="$(nproc)"
  echo "Building build-measure (release): Tavorix4, MinimalLabelWindow, window_run_measure ..."
  cmake -S . -B build-measure -DCMAKE_BUILD_TYPE=Release -DTAVORIX4_TESTS=ON \
    -DTAVORIX4_BENCHMARKS=ON >/dev/null
  cmake --build build-measure -j"$jobs" --target Tavorix4 MinimalLabelWindow window_run_measure \
    ScrollFloor >/dev/null
  reference="$PWD/build-measure/bench/MinimalLabelWindow"
  tavorix="$PWD/build-measure/Tavorix4"
fi

work="$(mktemp -d)"
server=0
program=0
cleanup() {
  if [ "$program" -gt 0 ]; then kill -KILL "$program" 2>/dev/null || true; fi
  if [ "$server" -gt 0 ]; then kill "$server" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $2 seconds for process $1 to end.
wait_for_end() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.01
  done
}

# The server picks a free display number and writes it to fd 3 once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
server=$!
deadline=$((SECONDS + 20))
until [ -s "$work/display" ]; do
  if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$server" 2>/dev/null; then
    echo "measure-window: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.01
done
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
# Every program measured runs without the accessibility bus and the settings daemon, which a bare
# display does not have (each would add its own time-outs and noise), and with GTK's own simple
# input method, so that none loads the machine's input method at its first focus.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_IM_MODULE=gtk-im-context-simple LANG=C.UTF-8

mkfifo "$work/painted"
exec {painted}<>"$work/painted"

# One run: sets run_ms and run_kb.
measure_once() {
  local start end line
  start="$EPOCHREALTIME"
  TAVORIX4_FIRST_PAINT_FD=3 "$@" 3>"$work/painted" </dev/null >>"$work/program.log" 2>&1 &
  program=$!
  if ! read -r -t 20 -u "$painted" line || [ "$line" != painted ]; then
    echo "measure-window: no first paint reported within 20 s by: $*" >&2
    tail -n 20 "$work/program.log" >&2
    exit 1
  fi
  end="$EPOCHREALTIME"
  sleep 0.3
  run_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$program/status")"
  kill "$program"
  if ! wait_for_end "$program" 5; then kill -KILL "$program"; fi
  wait "$program" 2>/dev/null || true
  program=0
  run_ms="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) * 1000 }')"
}

# Median, least and most of the numbers given.
summary() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %s (least %s, most %s)", m, v[1], v[NR] }'
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

if [ "$compare" -eq 0 ]; then
  measure_once "$@"
  times=()
  memory=()
  for _ in $(seq "$runs"); do
    measure_once "$@"
    times+=("$run_ms")
    memory+=("$run_kb")
  done
  echo "$(basename "$1") on $DISPLAY, $runs runs:"
  echo "  time to first paint: $(summary "${times[@]}") ms"
  echo "  peak memory (VmHWM): $(summary "${memory[@]}") kB"
  exit 0
fi

measure_once "$reference"
measure_once "$tavorix"
reference_times=()
reference_memory=()
times=()
memory=()
for _ in $(seq "$runs"); do
  measure_once "$reference"
  reference_times+=("$run_ms")
  reference_memory+=("$run_kb")
  measure_once "$tavorix"
  times+=("$run_ms")
  memory+=("$run_kb")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f x", a / b }'; }
echo "On $DISPLAY, $runs runs each, taking turns:"
echo "  MinimalLabelWindow: first paint $(summary "${reference_times[@]}") ms"
echo "                      peak memory $(summary "${reference_memory[@]}") kB"
echo "  Tavorix4:           first paint $(summary "${times[@]}") ms"
echo "                      peak memory $(summary "${memory[@]}") kB"
echo "  Tavorix4 against the reference (medians; goal at most 1.10 x):" \
  "first paint $(ratio "$(median "${times[@]}")" "$(median "${reference_times[@]}")")," \
  "peak memory $(ratio "$(median "${memory[@]}")" "$(median "${reference_memory[@]}")")"
# What the X server alone takes for the long run's scrolls, each shown before the next: about 1,800
# of the window's shows in that run follow a scroll of the grid.
echo "  a bare X client's 1,800 one-row scrolls of a window of the grid's size, each flushed:" \
  "$("$PWD/build-measure/bench/ScrollFloor" 1800 5) ms (median of 5)"
# The long run and the idle wait, each on a display of its own.
unset DISPLAY
"$PWD/build-measure/bench/window_run_measure" "$tavorix" 5 5

#!/usr/bin/env bash
# Measures Tavorix4's speed from outside, each figure against a reference program in the same run
# on the same machine, and prints one table of figures, references, ratios and goals:
#
# - Long run from a pipe: two names of 255 half-width katakana (a pyramid of 509 rows), the whole
#   process from start to exit, median of RUNS, against bench/PyramidFloor.cpp (a plain program
#   writing the same bytes, checked with cmp). Runs alternate so that both see the same noise.
# - Long run in a tmux pane: from the Enter after the second name until the final prompt appears in
#   the pane's output, against `cat` of the same final transcript into a pane of the same size,
#   from the Enter that starts it until the same text appears. Median of RUNS.
# - Start to the first prompt in a tmux pane: from the moment the launcher in the pane starts the
#   program until the man's prompt appears in its output, against bench/NcursesPrompt.cpp. Median
#   of RUNS.
# - Wake-ups while idle at the final key wait: the voluntary context switches of all the program's
#   threads over IDLE seconds while it waits (read from /proc: no tracer attached), per second, for
#   a pipe run and a terminal run; the references are PyramidFloor and NcursesPrompt waiting for
#   their key, both with a blocking read. Then the same wait under `strace -f -c` for the system
#   calls behind it, and the time from the key to the end of the process.
# - Line editor, headless, 100,000 mixed keys: keys/s of BM_LineEditorKeys against the fixed-buffer
#   editor BM_ReferenceEditorKeys, from one run of bench/line_editor_benchmark.
#
# "Appears in the output": tmux pipe-pane hands the pane's output to bench/PaneWatch.cpp as tmux
# reads it from the terminal; the watcher drops escape sequences, control bytes and spaces and
# notes the wall clock of the read in which the text completes. Nothing polls the pane while a
# figure is taken; the script waits by reading a fifo with a timeout (no processes started).
#
# Usage: scripts/measure-speed.sh [--runs N] [--idle SECONDS] [--profile]
#   --profile  also records the long pipe run with perf and prints where its time goes.
# Release build in build-speed/. Every wait is bounded; the private tmux server is ended by its
# socket and its pid on every way out.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
idle=3
profile=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --idle) idle="$2"; shift 2 ;;
    --profile) profile=1; shift ;;
    *) echo "usage: scripts/measure-speed.sh [--runs N] [--idle SECONDS] [--profile]" >&2; exit 2 ;;
  esac
done

profiles=(build measure)
[ "$profile" -eq 1 ] && profiles+=(profile)
scripts/deps.sh "${profiles[@]}"
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
echo "Building the release build in build-speed ..."
cmake -S . -B build-speed -DCMAKE_BUILD_TYPE=Release -DTAVORIX4_TESTS=OFF \
  -DTAVORIX4_BENCHMARKS=ON >/dev/null
cmake --build build-speed -j"$jobs" --target Tavorix4 pyramid_floor ncurses_prompt pane_watch \
  line_editor_benchmark >/dev/null
program="$PWD/build-speed/Tavorix4"
floor="$PWD/build-speed/bench/pyramid_floor"
ncurses="$PWD/build-speed/bench/ncurses_prompt"
watch="$PWD/build-speed/bench/pane_watch"
editor_benchmark="$PWD/build-speed/bench/line_editor_benchmark"

export LANG=C.UTF-8
unset TMUX DISPLAY WAYLAND_DISPLAY TAVORIX4_BACKEND LC_ALL
work="$(mktemp -d)"
export XDG_CONFIG_HOME="$work/config"
tmux() { command tmux -S "$work/tmux.socket" -f /dev/null "$@"; }
server_pid=""
declare -A started=()  # processes of this script not yet waited for
cleanup() {
  local pid
  for pid in "${!started[@]}"; do kill "$pid" 2>/dev/null || true; done
  tmux kill-server 2>/dev/null || true
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then kill "$server_pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "measure-speed: $*" >&2
  exit 1
}

# Times are microseconds of the wall clock, read from bash's EPOCHREALTIME (no process started, so
# nothing is added to what is timed). Sleeping without starting a process either: a read with a
# timeout on a fifo that nobody writes.
mkfifo "$work/pause"
exec {pause_fd}<>"$work/pause"
pause() { read -r -t "$1" -u "$pause_fd" _ || true; }

ms() { awk -v us="$1" 'BEGIN { printf "%.1f ms", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f x", a / b; else print "-" }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.1f-%.1f", lo / 1000, hi / 1000 }'; }

# The launcher in a pane: waits for Enter (sent once the watcher runs), notes the start, runs the
# command as its child (so that the pane's shell outlives it) and notes its end and status.
launcher="$work/launch.sh"
cat >"$launcher" <<'EOF'
stamp="$1"
shift
stty -echo
read -r _
printf '%s\n' "${EPOCHREALTIME/./}" >"$stamp.start"
"$@"
status=$?
printf '%s %s\n' "${EPOCHREALTIME/./}" "$status" >"$stamp.end"
EOF

# Reads a line of the watcher's report: "seen N MICROSECONDS BYTES"; waits up to 120 seconds.
wait_seen() {
  local report="$1" n="$2" line deadline=$((SECONDS + 120))
  while :; do
    if [ -f "$report" ]; then
      while read -r line; do
        case "$line" in "seen $n "*) set -- $line; echo "${3/./}"; return ;; esac
      done <"$report"
    fi
    [ "$SECONDS" -ge "$deadline" ] && fail "text $n did not appear in the pane ($report)"
    pause 0.005
  done
}

wait_file() {
  local file="$1" deadline=$((SECONDS + 120))
  until [ -s "$file" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "$file did not appear"
    pause 0.005
  done
}

# open_pane NAME TEXT... -- COMMAND...: a pane of 80 x 24 whose launcher waits for Enter, with the
# watcher looking for the texts; returns once the watcher reads.
open_pane() {
  local name="$1" texts=()
  shift
  while [ "$1" != -- ]; do texts+=("$1"); shift; done
  shift
  local command
  command="$(printf '%q ' exec env TAVORIX4_BACKEND=terminal COLORTERM=truecolor bash "$launcher" \
    "$work/$name" "$@")"
  tmux new-session -d -x 80 -y 24 -s "$name" "$command"
  tmux pipe-pane -o -t "$name" "exec $(printf '%q ' "$watch" "$work/$name.report" "${texts[@]}")"
  wait_file "$work/$name.report"
}

# The pid of the child of a process (the command that a launcher or `timeout` runs).
child_of() {
  local children="" deadline=$((SECONDS + 30))
  while :; do
    read -r children _ <"/proc/$1/task/$1/children" || true
    if [ -n "$children" ]; then echo "$children"; return; fi
    [ "$SECONDS" -ge "$deadline" ] && fail "process $1 started nothing"
    pause 0.005
  done
}

# Waits for the pane's command to end with status 0; sets ended (microseconds).
finish_pane() {
  wait_file "$work/$1.end"
  local status
  read -r ended status <"$work/$1.end"
  [ "$status" = 0 ] || fail "the command in pane $1 ended with status $status"
  tmux kill-session -t "$1" 2>/dev/null || true  # gone already when its shell has ended
}

# Voluntary context switches of all threads of a process.
switches() {
  local total=0 key value file
  for file in /proc/"$1"/task/*/status; do
    while read -r key value; do
      [ "$key" = voluntary_ctxt_switches: ] && total=$((total + value))
    done <"$file" || true
  done
  echo "$total"
}

# Wake-ups per second of a waiting process over the idle window, then its system calls over a
# second window under strace; sets wakeups and calls ("-" without strace).
idle_figures() {
  local pid="$1" name="$2" before after
  before="$(switches "$pid")"
  pause "$idle"
  after="$(switches "$pid")"
  wakeups="$(awk -v n="$((after - before))" -v s="$idle" 'BEGIN { printf "%.1f", n / s }')"
  calls="-"
  if command -v strace >/dev/null; then
    timeout -s INT "$((idle + 5))" strace -f -c -q -o "$work/$name.strace" -p "$pid" &
    local tracer=$!
    started[$tracer]=1
    pause "$idle"
    kill -INT "$tracer" 2>/dev/null || true
    wait "$tracer" || true
    unset "started[$tracer]"
    # strace -c: % time, seconds, usecs/call, calls, [errors,] system call; the busiest first.
    calls="$(awk -v s="$idle" '
      $1 ~ /^[0-9.]+$/ && NF >= 5 {
        if ($NF == "total") total = $4
        else if (++n <= 4) { top = top sep $NF " " $4; sep = ", " }
      }
      END { printf "%.1f/s", total / s; if (top != "") printf " (%s)", top }' "$work/$name.strace")"
  fi
}

# Waits until a process has used no processor time for 0.2 s (at most 30 s).
wait_quiet() {
  local pid="$1" last="" stat deadline=$((SECONDS + 30))
  while :; do
    read -r stat <"/proc/$pid/stat"
    stat="${stat##*) }"
    set -- $stat
    local ticks=$((${12} + ${13}))
    [ "$ticks" = "$last" ] && return
    last="$ticks"
    [ "$SECONDS" -ge "$deadline" ] && fail "process $pid does not come to rest"
    pause 0.2
  done
}

# A pipe run of たろう / はなこ held at its final key wait: sets wakeups, calls and key_us (from
# the key to the end of the process). `timeout` bounds the run; the figures are the program's own.
idle_pipe_run() {
  local name="$1" command="$2" fifo="$work/$1.fifo" bound feed pid
  mkfifo "$fifo"
  timeout 120 "$command" <"$fifo" >"$work/$name.out" 2>/dev/null &
  bound=$!
  started[$bound]=1
  exec {feed}>"$fifo"
  printf 'たろう\nはなこ\n' >&"$feed"
  pid="$(child_of "$bound")"
  pause 0.5
  wait_quiet "$pid"
  idle_figures "$pid" "$name"
  local start
  start="${EPOCHREALTIME/./}"
  printf 'x' >&"$feed"
  wait "$bound" || fail "$name ended with an error or did not end"
  key_us=$((${EPOCHREALTIME/./} - start))
  unset "started[$bound]"
  exec {feed}>&-
}

long_man="$(printf 'ｱ%.0s' $(seq 255))"
long_woman="$(printf 'ｲ%.0s' $(seq 255))"
printf '%s\n%s\nx' "$long_man" "$long_woman" >"$work/long.in"

# One session keeps the private server up for the whole run, so that it stays the one server_pid.
tmux new-session -d -s keeper "read -r _"
server_pid="$(tmux display-message -p '#{pid}')"

echo "Machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs per figure"

# 1. The long run from a pipe.
"$program" <"$work/long.in" >"$work/long.txt"
"$floor" <"$work/long.in" >"$work/floor.txt"
cmp -s "$work/long.txt" "$work/floor.txt" || fail "the floor program's transcript differs"
program_times=()
floor_times=()
for ((run = 1; run <= runs; run++)); do
  start="${EPOCHREALTIME/./}"
  "$program" <"$work/long.in" >/dev/null
  program_times+=($((${EPOCHREALTIME/./} - start)))
  start="${EPOCHREALTIME/./}"
  "$floor" <"$work/long.in" >/dev/null
  floor_times+=($((${EPOCHREALTIME/./} - start)))
done
pipe_program="$(median "${program_times[@]}")"
pipe_floor="$(median "${floor_times[@]}")"

# 2. The long run in a pane, against cat of its transcript.
manPrompt="男性の名前を入力してください："
womanPrompt="女性の名前を入力してください："
pressKey="何かキーを押してください。"
pane_program_times=()
pane_cat_times=()
for ((run = 1; run <= runs; run++)); do
  open_pane "long$run" "$manPrompt" "$womanPrompt" "$pressKey" -- "$program"
  tmux send-keys -t "long$run" Enter
  wait_seen "$work/long$run.report" 1 >/dev/null
  tmux send-keys -t "long$run" -l "$long_man"
  tmux send-keys -t "long$run" Enter
  wait_seen "$work/long$run.report" 2 >/dev/null
  tmux send-keys -t "long$run" -l "$long_woman"
  start="${EPOCHREALTIME/./}"
  tmux send-keys -t "long$run" Enter
  seen="$(wait_seen "$work/long$run.report" 3)"
  pane_program_times+=($((seen - start)))
  tmux send-keys -t "long$run" x
  finish_pane "long$run"

  open_pane "cat$run" "$pressKey" -- cat "$work/long.txt"
  start="${EPOCHREALTIME/./}"
  tmux send-keys -t "cat$run" Enter
  seen="$(wait_seen "$work/cat$run.report" 1)"
  pane_cat_times+=($((seen - start)))
  finish_pane "cat$run"
done
pane_program="$(median "${pane_program_times[@]}")"
pane_cat="$(median "${pane_cat_times[@]}")"

# 3. Start to the first prompt.
first_program_times=()
first_ncurses_times=()
for ((run = 1; run <= runs; run++)); do
  for kind in program ncurses; do
    command="$program"
    [ "$kind" = ncurses ] && command="$ncurses"
    open_pane "first-$kind$run" "$manPrompt" -- "$command"
    tmux send-keys -t "first-$kind$run" Enter
    seen="$(wait_seen "$work/first-$kind$run.report" 1)"
    read -r start <"$work/first-$kind$run.start"
    if [ "$kind" = program ]; then
      first_program_times+=($((seen - start)))
    else
      first_ncurses_times+=($((seen - start)))
    fi
    tmux send-keys -t "first-$kind$run" Enter  # an empty name ends the program
    finish_pane "first-$kind$run"
  done
done
first_program="$(median "${first_program_times[@]}")"
first_ncurses="$(median "${first_ncurses_times[@]}")"

# 4. Idle at the final key wait: from a pipe, then in a pane.
idle_pipe_run pipe-program "$program"
pipe_wakeups="$wakeups" pipe_calls="$calls" pipe_key="$key_us"
idle_pipe_run pipe-floor "$floor"
floor_wakeups="$wakeups" floor_calls="$calls" floor_key="$key_us"

# The same in a pane: the program with たろう / はなこ (each typed once its prompt shows), or the
# ncurses prompt waiting for its key.
idle_pane_run() {
  local name="$1" command="$2"
  open_pane "$name" "$manPrompt" "$womanPrompt" "$pressKey" -- "$command"
  tmux send-keys -t "$name" Enter
  wait_seen "$work/$name.report" 1 >/dev/null
  if [ "$command" = "$program" ]; then
    tmux send-keys -t "$name" -l "たろう"
    tmux send-keys -t "$name" Enter
    wait_seen "$work/$name.report" 2 >/dev/null
    tmux send-keys -t "$name" -l "はなこ"
    tmux send-keys -t "$name" Enter
    wait_seen "$work/$name.report" 3 >/dev/null
  fi
  pause 0.5
  idle_figures "$(child_of "$(tmux display-message -p -t "$name" '#{pane_pid}')")" "$name"
  local start
  start="${EPOCHREALTIME/./}"
  tmux send-keys -t "$name" x
  finish_pane "$name"
  key_us=$((ended - start))
}
idle_pane_run pane-program "$program"
term_wakeups="$wakeups" term_calls="$calls" term_key="$key_us"
idle_pane_run pane-ncurses "$ncurses"
ncurses_wakeups="$wakeups" ncurses_calls="$calls" ncurses_key="$key_us"

# 5. The line editor against the fixed-buffer reference, from one benchmark run.
"$editor_benchmark" --benchmark_filter='^BM_(LineEditor|ReferenceEditor)Keys$' \
  --benchmark_format=json >"$work/editor.json" 2>/dev/null
keys_per_second() {
  awk -v want="\"$1\"," '
    $1 == "\"name\":" { current = $2 }
    $1 == "\"keys_per_second\":" && current == want { sub(",", "", $2); print $2 }' "$work/editor.json"
}
editor_keys="$(keys_per_second BM_LineEditorKeys)"
reference_keys="$(keys_per_second BM_ReferenceEditorKeys)"
mkeys() { awk -v k="$1" 'BEGIN { printf "%.2f M keys/s", k / 1e6 }'; }

# The table.
met() { awk -v v="$1" -v goal="$2" -v dir="$3" 'BEGIN { ok = dir == "max" ? v <= goal : v >= goal; print ok ? "met" : "not met" }'; }
row() { printf '%-42s %-16s %-28s %-8s %s\n' "$@"; }
echo
row "Figure" "Tavorix4" "Reference" "Ratio" "Goal (ratio: Tavorix4 / reference)"
row "Long run from a pipe, whole process" "$(ms "$pipe_program")" "floor $(ms "$pipe_floor")" \
  "$(ratio "$pipe_program" "$pipe_floor")" \
  "<= 5 x: $(met "$(ratio "$pipe_program" "$pipe_floor" | cut -d' ' -f1)" 5 max)"
row "Long run in a tmux pane" "$(ms "$pane_program")" "cat $(ms "$pane_cat")" \
  "$(ratio "$pane_program" "$pane_cat")" \
  "<= 1.2 x: $(met "$(ratio "$pane_program" "$pane_cat" | cut -d' ' -f1)" 1.2 max)"
row "Start to the first prompt in a tmux pane" "$(ms "$first_program")" \
  "ncurses $(ms "$first_ncurses")" "$(ratio "$first_program" "$first_ncurses")" \
  "<= 1.2 x: $(met "$(ratio "$first_program" "$first_ncurses" | cut -d' ' -f1)" 1.2 max)"
row "Wake-ups idle at the final wait, pipe" "$pipe_wakeups/s" "floor $floor_wakeups/s" "-" \
  "<= 10/s: $(met "$pipe_wakeups" 10 max)"
row "Wake-ups idle at the final wait, terminal" "$term_wakeups/s" "ncurses $ncurses_wakeups/s" "-" \
  "<= 10/s: $(met "$term_wakeups" 10 max)"
row "Line editor, headless, 100,000 keys" "$(mkeys "$editor_keys")" \
  "fixed buffer $(mkeys "$reference_keys")" "$(ratio "$editor_keys" "$reference_keys")" \
  ">= 5 M keys/s: $(met "$editor_keys" 5000000 min)"
echo
echo "Spread over $runs runs (ms): pipe $(spread "${program_times[@]}") (floor $(spread "${floor_times[@]}"));" \
  "pane $(spread "${pane_program_times[@]}") (cat $(spread "${pane_cat_times[@]}"));" \
  "first prompt $(spread "${first_program_times[@]}") (ncurses $(spread "${first_ncurses_times[@]}"))"
echo "System calls while idle ($idle s under strace -f -c):"
echo "  pipe run: $pipe_calls; floor: $floor_calls"
echo "  terminal run: $term_calls; ncurses: $ncurses_calls"
echo "From the key at the final wait to the end of the process:" \
  "pipe $(ms "$pipe_key") (floor $(ms "$floor_key")), terminal $(ms "$term_key") (ncurses $(ms "$ncurses_key"))"

if [ "$profile" -eq 1 ]; then
  echo
  echo "Where the long pipe run spends its time (perf, cpu-clock samples with call graphs):"
  echo "  with callees    self  function"
  perf record -q -F 20000 --call-graph dwarf,32768 -o "$work/perf.data" "$program" \
    <"$work/long.in" >/dev/null 2>"$work/perf.log" || fail "perf record failed: $(cat "$work/perf.log")"
  perf report -i "$work/perf.data" --children --sort symbol --stdio -g none --percent-limit 1 \
    2>/dev/null | grep -E '^ +[0-9]' | sed -E 's/ +- +- *$//' | head -n 40
fi

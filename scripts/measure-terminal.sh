#!/usr/bin/env bash
# Measures the terminal backend in a real terminal (a tmux pane of 80 × 24 on a private server):
# the bytes the program writes to the terminal for the たろう / はなこ run and for a run with two
# names of 255 characters, against the bytes of the text shown (the transcript of the same run
# from a pipe); and the wall time of the long run against `cat` of that transcript into a pane.
# Goals: at most 2 × the bytes of the text, at most 2 × the time of cat.
# Usage: scripts/measure-terminal.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
echo "Building build/Tavorix4 (release) ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVORIX4_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" >/dev/null
program="$PWD/build/Tavorix4"

export LANG=C.UTF-8
unset TMUX DISPLAY WAYLAND_DISPLAY TAVORIX4_BACKEND LC_ALL
work="$(mktemp -d)"
socket="tavorix-measure-$$"
tmux() { command tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }

# Waits until the pane shows the text; gives up after 300 seconds.
wait_for() {
  local deadline=$(($(date +%s) + 300))
  until tmux capture-pane -p -t "$1" | grep -qF -- "$2"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "measure-terminal: '$2' did not appear" >&2
      exit 1
    fi
    sleep 0.01
  done
}

# A pane that starts its command once it is sent Enter, so that recording can start first.
open_pane() {
  tmux new-session -d -x 80 -y 24 -s "$1" "stty -echo; read _; stty echo; $2; sleep 600"
}

# The program in a pane with the two names; sets written (bytes) and seconds (from the second
# name's Enter to the final prompt).
run_in_pane() {
  local session="$1" man="$2" woman="$3"
  open_pane "$session" "env TAVORIX4_BACKEND=terminal COLORTERM=truecolor '$program'"
  tmux pipe-pane -o -t "$session" "cat > '$work/$session.written'"
  tmux send-keys -t "$session" Enter
  wait_for "$session" "男性の名前を入力してください"
  tmux send-keys -t "$session" -l "$man"
  tmux send-keys -t "$session" Enter
  wait_for "$session" "女性の名前を入力してください"
  tmux send-keys -t "$session" -l "$woman"
  local start
  start="$(now)"
  tmux send-keys -t "$session" Enter
  wait_for "$session" "何かキーを押してください。"
  seconds="$(seconds_since "$start")"
  tmux send-keys -t "$session" x
  local deadline=$(($(date +%s) + 60))
  until [ "$(tmux display-message -p -t "$session" '#{pane_current_command}')" = sleep ]; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "measure-terminal: the program did not end" >&2
      exit 1
    fi
    sleep 0.01
  done
  tmux pipe-pane -t "$session"
  written="$(stat -c %s "$work/$session.written")"
}

# The text the run shows, from a pipe run of the same names.
transcript() {
  printf '%s\n%s\nx' "$2" "$3" | env -u DISPLAY "$program" >"$work/$1.txt"
  shown="$(stat -c %s "$work/$1.txt")"
}

report() {
  printf '%-22s written %9d bytes, text %9d bytes: %s x the text\n' "$1" "$2" "$3" \
    "$(ratio "$2" "$3")"
}

# The median of three timings.
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

transcript short "たろう" "はなこ"
run_in_pane short "たろう" "はなこ"
report "たろう / はなこ:" "$written" "$shown"

long_man="$(printf 'ｱ%.0s' $(seq 255))"
long_woman="$(printf 'ｲ%.0s' $(seq 255))"
transcript long "$long_man" "$long_woman"
times=()
for run in 1 2 3; do
  run_in_pane "long$run" "$long_man" "$long_woman"
  times+=("$seconds")
done
report "255 + 255 characters:" "$written" "$shown"
program_seconds="$(median "${times[@]}")"

times=()
for run in 1 2 3; do
  open_pane "cat$run" "cat '$work/long.txt'"
  start="$(now)"
  tmux send-keys -t "cat$run" Enter
  wait_for "cat$run" "何かキーを押してください。"
  times+=("$(seconds_since "$start")")
done
cat_seconds="$(median "${times[@]}")"
printf 'long run in a pane %s s, cat of its transcript %s s (medians of 3): %s x the time of cat\n' \
  "$program_seconds" "$cat_seconds" "$(ratio "$program_seconds" "$cat_seconds")"

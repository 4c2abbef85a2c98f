#!/usr/bin/env bash
# CPU of the window (the SDL backend, on a private Xvfb server) beside the terminal backend (in
# perf_pty's pseudo-terminal), the two measured over the same seconds side by side:
#   at the main screen, the screen saver switched off (F4): both only wait, the window wakes for
#   the clock's second;
#   in the saver's picture (F3): the window at 70 frames a second at 720x400 (graphics 640x400),
#   the terminal at its own paced rate.
# CPU is all threads' time on the CPU (/proc/PID/task/*/schedstat for the window, perf_pty's
# clock_getcpuclockid for the terminal), as a percentage of one core.
#
#   bench/window_cpu.sh [SECONDS]    (default 30; run ./build.sh bench or a release build first)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bin=build/release/tablaturoskope
pty=build/release/bench/perf/perf_pty
[ -x "$bin" ] && [ -x "$pty" ] || { echo "window_cpu: build the release preset first" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "window_cpu: needs Xvfb and xdotool" >&2
  exit 2
}

display=:$((150 + $$ % 50))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

# cpu_ns PID: nanoseconds on the CPU of all the process's threads so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
# window_percent PID SECONDS
window_percent() {
  local a b
  a=$(cpu_ns "$1")
  sleep "$2"
  b=$(cpu_ns "$1")
  awk -v a="$a" -v b="$b" -v s="$2" 'BEGIN { printf "%.4f", (b - a) / (s * 1e9) * 100 }'
}

SDL_AUDIODRIVER=dummy "$bin" --window --scale 1 >/dev/null 2>&1 </dev/null &
program=$!
window=$(xdotool search --sync --onlyvisible --name '^Tablaturoskope' | head -1)
xdotool windowfocus --sync "$window" key space
sleep 1
xdotool key F4
sleep 1

out=$(mktemp -d)
"$pty" idle --prep Enter,F4 --warmup 2 --seconds "$seconds" -- "$bin" >"$out/term-main.txt" 2>&1 &
term=$!
sleep 2
win_main=$(window_percent "$program" "$seconds")
wait "$term"

xdotool key F3
sleep 1
"$pty" idle --prep Enter,F3 --warmup 2 --seconds "$seconds" -- "$bin" >"$out/term-picture.txt" 2>&1 &
term=$!
sleep 2
win_picture=$(window_percent "$program" "$seconds")
wait "$term"

value() { awk '$1 == "core_percent" { print $2 }' "$1"; }
echo "Machine: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(uname -sr); $(date -u '+%Y-%m-%d %H:%M UTC'); over ${seconds} s"
echo
echo "| Screen | Window (SDL, Xvfb) | Terminal (perf_pty) | Goal of the window |"
echo "|---|---|---|---|"
echo "| Main screen, saver off | ${win_main} % | $(value "$out/term-main.txt") % | < 0.1 % |"
echo "| Saver's picture (F3) | ${win_picture} % | $(value "$out/term-picture.txt") % | < 2 % |"
rm -rf "$out"

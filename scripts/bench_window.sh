#!/usr/bin/env bash
# Times the whole program on a virtual display of its own, used as a person uses it: how long the window takes
# to show after the start, how long the drawing run lasts from the click to the end of the process, and the
# process's peak memory. Prints each run and the medians.
# Usage: scripts/bench_window.sh [RUNS (default 3)] [PROGRAM (default: the release build, built first)]
# With SAME_CPU=N, the X server and the program both run on CPU N only. Every outline costs one round trip
# to the X server, and on a virtual machine waking the other side on another CPU is most of its cost.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
program=${2:-}
if [ -z "$program" ]; then
  scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target vorn -j "$(nproc)" >/dev/null
  program=build/default/runtime/sdl/vorn
fi

pin=()
[ -n "${SAME_CPU:-}" ] && pin=(taskset -c "$SAME_CPU")

work=$(mktemp -d)
"${pin[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
process=
trap 'kill $process "$server" 2>/dev/null; rm -rf "$work"' EXIT
until grep -q . "$work/display" 2>/dev/null; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-4s %14s %14s %16s\n' run "window (ms)" "run (s)" "peak RSS (MiB)"
for run in $(seq 1 "$runs"); do
  started=$(now)
  "${pin[@]}" /usr/bin/time -v -o "$work/time" "$program" &
  process=$!
  window=
  while [ -z "$window" ]; do
    kill -0 "$process" 2>/dev/null || { echo "run $run: the program ended before its window showed" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --name '^Vorn$' 2>/dev/null | head -1 || true)
  done
  shown=$(now)
  xdotool mousemove --window "$window" 508 342 click 1
  clicked=$(now)
  status=0
  wait "$process" || status=$?
  process=
  ended=$(now)
  [ "$status" -eq 0 ] || { echo "run $run: the program ended with status $status" >&2; exit 1; }
  peak=$(awk -F': ' '/Maximum resident set size/ { print $2 / 1024 }' "$work/time")
  awk -v started="$started" -v shown="$shown" -v clicked="$clicked" -v ended="$ended" -v peak="$peak" \
    'BEGIN { print (shown - started) * 1000, ended - clicked, peak }' >>"$work/results"
  printf '%-4s %14.0f %14.2f %16.1f\n' "$run" $(tail -1 "$work/results")
done
printf '%-4s %14.0f %14.2f %16.1f\n' median "$(cut -d' ' -f1 "$work/results" | median)" \
  "$(cut -d' ' -f2 "$work/results" | median)" "$(cut -d' ' -f3 "$work/results" | median)"

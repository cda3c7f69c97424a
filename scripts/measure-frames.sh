#!/usr/bin/env bash
# Windowed runs under Xvfb with SDL's software renderer, measured from outside the game so
# that two builds compare side by side in one sitting:
#   scripts/measure-frames.sh OLD/goldleaf NEW/goldleaf
# Each case runs RUNS times (default 3), the builds taking turns. Per case and build it
# prints the median (and min) over the runs of: frame p50, p99 and worst after the first
# (work + flush + present, from scripts/frame-probe.c), the resident peak, and the time from
# launch to the first presented frame. Needs Xvfb (apt-get install -y xvfb) and gcc.
# CASES picks cases by name (default all): "Level_1_1 Menu".
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 GOLDLEAF [GOLDLEAF...]" >&2; exit 2; }
RUNS=${RUNS:-3}
SECONDS_LEVEL=${SECONDS_LEVEL:-20}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
gcc -O2 -shared -fPIC $(sdl2-config --cflags) -o "$work/probe.so" scripts/frame-probe.c -ldl
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

# name | scene | input file | seconds
cases=(
  "Title|Intro||6"
  "Menu|Main|tests/frontend/inputs/level_info.txt|8"
  "Level_1_1|Level_1_1|tests/levels/inputs/Level_1_1.txt|$SECONDS_LEVEL"
  "Level_1_2|Level_1_2|tests/levels/inputs/Level_1_2.txt|$SECONDS_LEVEL"
  "Level_1_3|Level_1_3|tests/levels/inputs/Level_1_3.txt|$SECONDS_LEVEL"
  "Level_1_4|Level_1_4|tests/levels/inputs/Level_1_4.txt|$SECONDS_LEVEL"
  "Level_2_1|Level_2_1|tests/levels/inputs/Level_2_1.txt|$SECONDS_LEVEL"
  "Level_2_2|Level_2_2|tests/levels/inputs/Level_2_2.txt|$SECONDS_LEVEL"
  "Level_2_3|Level_2_3|tests/levels/inputs/Level_2_3.txt|$SECONDS_LEVEL"
  "Level_2_4|Level_2_4|tests/levels/inputs/Level_2_4.txt|$SECONDS_LEVEL"
  "TitleToLevel|Intro|tests/frontend/inputs/new_game.txt|20"
)

run_one() {  # binary scene input seconds -> "p50 p99 worst rssMB start"
  local bin=$1 scene=$2 input=$3 secs=$4 data="$work/data.$RANDOM"
  mkdir -p "$data"
  local args=(--scene "$scene" --data-dir "$data")
  [ -n "$input" ] && args+=(--input "$input")
  local out="$work/out.txt"
  DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    GOLDLEAF_PROBE_T0=$(date +%s.%N) LD_PRELOAD="$work/probe.so" \
    /usr/bin/time -f "rss %M" timeout -s INT "$secs" "$bin" "${args[@]}" >/dev/null 2>"$out" || true
  awk '/^probe:/ {p50=$8; p99=$11; worst=$14; start=$17}
       /^rss / {rss=$2/1024}
       END {printf "%s %s %s %.0f %s\n", p50, p99, worst, rss, start}' "$out"
  rm -rf "$data"
}

summary() {  # lines of numbers -> "median (min)" per column
  awk '{for (i = 1; i <= NF; ++i) v[i, NR] = $i; n = NR; c = NF}
       END {for (i = 1; i <= c; ++i) {
              for (j = 1; j <= n; ++j) a[j] = v[i, j]
              for (j = 1; j <= n; ++j) for (k = j + 1; k <= n; ++k) if (a[k] < a[j]) {t = a[j]; a[j] = a[k]; a[k] = t}
              printf "%s (%s)%s", a[int((n + 1) / 2)], a[1], i < c ? " | " : "\n"}}'
}

echo "case | build | p50 ms | p99 ms | worst after first ms | resident peak MB | start to first frame s   (median (min) of $RUNS)"
for c in "${cases[@]}"; do
  IFS='|' read -r name scene input secs <<<"$c"
  if [ -n "${CASES:-}" ] && [[ " $CASES " != *" $name "* ]]; then continue; fi
  declare -A results=()
  for ((r = 0; r < RUNS; ++r)); do
    for bin in "$@"; do results[$bin]+="$(run_one "$bin" "$scene" "$input" "$secs")"$'\n'; done
  done
  for bin in "$@"; do
    echo "$name | $bin | $(printf '%s' "${results[$bin]}" | summary)"
  done
  unset results
done

#!/bin/sh
# Resident memory of the whole game while it plays, offscreen under Mesa's software rasteriser:
# goldshaft at 540x960 plays FRAMES frames (default 600) RUNS times (default 5) per setting; the
# process's resident set is read from /proc a few times a second and the highest reading is kept
# (start-up and play; it is flat once the first frames are drawn). Prints the median and range of
# each setting in MB, then where the last run's memory lay at that reading (the driver's
# libraries: LLVM and Mesa; the heap; the other anonymous memory: the driver's frame buffers,
# threads and compiled shaders, and large blocks of ours).
#
#   bench/resident.sh [BUILD_DIR] [FRAMES] [RUNS]
#
# Settings: the default (4x multisampling, a rasteriser thread per core), without multisampling,
# and with LP_NUM_THREADS of 0 (rasterising on the game's thread), 1 and 4.
set -eu
build=${1:-build}
frames=${2:-600}
runs=${3:-5}
game="$build/goldshaft"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One run: prints "rss_kB heap_kB anon_kB driver_kB" at the highest reading.
one() {
  rm -rf "$data"/*
  SDL_VIDEODRIVER=offscreen "$@" --data-dir "$data" --size 540x960 --frames "$frames" \
    >/dev/null 2>&1 &
  pid=$!
  best=""
  top=0
  while kill -0 "$pid" 2>/dev/null; do
    now=$(awk '
      /^[0-9a-f]+-[0-9a-f]+ / { name = $6 }
      /^Rss:/ { rss += $2
                if (name == "[heap]") heap += $2
                else if (name == "") anon += $2
                else if (name ~ /libLLVM|_dri\.so|libgallium|libGLX_mesa|libEGL_mesa/) drv += $2 }
      END { if (rss > 0) printf "%d %d %d %d", rss, heap, anon, drv }' \
      "/proc/$pid/smaps" 2>/dev/null || true)
    if [ -n "$now" ] && [ "${now%% *}" -gt "$top" ]; then
      top=${now%% *}
      best=$now
    fi
    sleep 0.25
  done
  wait "$pid" || true
  echo "$best"
}

# setting label, then the command and its environment
measure() {
  label=$1
  shift
  all=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    r=$(one "$@")
    all="$all$r
"
    i=$((i + 1))
  done
  printf '%s' "$all" | awk -v label="$label" '
    NF == 4 { n++; v[n] = $1 / 1024; h = $2 / 1024; a = $3 / 1024; d = $4 / 1024 }
    END {
      if (n == 0) { printf "%-34s no reading\n", label; exit }
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      med = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%-34s %6.1f MB (%.1f-%.1f), last run: driver libraries %.1f, heap %.1f, other anonymous %.1f\n", \
        label, med, v[1], v[n], d, h, a
    }'
}

echo "goldshaft at 540x960, $frames frames, $runs runs per setting: resident set, median (range)"
measure "default (multisampled)" "$game"
measure "--no-msaa" "$game" --no-msaa
measure "--no-audio" "$game" --no-audio
measure "LP_NUM_THREADS=0" env LP_NUM_THREADS=0 "$game"
measure "LP_NUM_THREADS=1" env LP_NUM_THREADS=1 "$game"
measure "LP_NUM_THREADS=4" env LP_NUM_THREADS=4 "$game"
measure "LP_NUM_THREADS=4 --no-msaa" env LP_NUM_THREADS=4 "$game" --no-msaa

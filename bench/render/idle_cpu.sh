#!/usr/bin/env bash
# Idle cost of the real window: casino runs under Xvfb with Mesa's software
# OpenGL (the common case without a GPU driver), signs in as a guest, opens a
# screen and is left alone; the CPU it uses over the next SECONDS_IDLE seconds
# (user + system, every thread, the embedded server included) is printed per
# wall second, beside a reference run's figure from the same run.
#
# Usage: bench/render/idle_cpu.sh CASINO [REFERENCE_CASINO]
#   REFERENCE_CASINO: another build to compare with (an older one); without it
#   the reference is CASINO --draw-always when that switch exists.
# Environment: SECONDS_IDLE (default 10), SETTLE (seconds after the screen
# opens before measuring, default 3).
set -euo pipefail

casino=${1:?usage: idle_cpu.sh CASINO [REFERENCE_CASINO]}
reference=${2:-}
idle=${SECONDS_IDLE:-10}
settle=${SETTLE:-3}
target=0.05
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each script closes the daily bonus panel that opens over the hub on a first
# sign-in, writes SCREEN.ready.png once its screen is open, then idles.
cat >"$work/MainScreen.script" <<EOF
wait-scene SplashScreen 10
click SplashScreen/SplashCanvas/LogIn/LoginButton
wait-scene MainScreen 20
wait-text "Guest " 10
wait 2
click MainScreen/MainCanvas/GradualAwardPanel/Box/CloseButton
wait 1
screenshot $work/MainScreen.ready.png
wait 600
EOF
cat >"$work/RouletteScreen.script" <<EOF
wait-scene SplashScreen 10
click SplashScreen/SplashCanvas/LogIn/LoginButton
wait-scene MainScreen 20
wait-text "Guest " 10
wait 2
click MainScreen/MainCanvas/GradualAwardPanel/Box/CloseButton
wait 1
click MainScreen/MainCanvas/Games/RouletteBttn
wait-scene RouletteScreen 20
screenshot $work/RouletteScreen.ready.png
wait 600
EOF

# Cores used by one idle run of BINARY on SCREEN (extra arguments follow).
measure() {
  local binary=$1 screen=$2
  shift 2
  local data
  data=$(mktemp -d -p "$work")
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c '
      binary=$1 screen=$2 work=$3 data=$4 settle=$5 idle=$6
      shift 6
      log=$data/log
      "$binary" --data-dir "$data" --log-level error --script "$work/$screen.script" "$@" \
        >"$log" 2>&1 &
      pid=$!
      for _ in $(seq 1 600); do
        [ -s "$work/$screen.ready.png" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "casino stopped early:" >&2; cat "$log" >&2; exit 1; }
        sleep 0.1
      done
      rm -f "$work/$screen.ready.png"
      sleep "$settle"
      read -r u0 s0 < <(awk "{print \$14, \$15}" /proc/$pid/stat)
      t0=$(date +%s.%N)
      sleep "$idle"
      read -r u1 s1 < <(awk "{print \$14, \$15}" /proc/$pid/stat)
      t1=$(date +%s.%N)
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "$u0 $s0 $u1 $s1 $t0 $t1 $(getconf CLK_TCK)"
    ' measure "$binary" "$screen" "$work" "$data" "$settle" "$idle" "$@" |
    awk '{ printf "%.3f\n", (($3 + $4) - ($1 + $2)) / $7 / ($6 - $5) }'
}

reference_args=()
reference_name=$reference
if [ -z "$reference" ] && "$casino" --help 2>/dev/null | grep -q -- "--draw-always"; then
  reference=$casino
  reference_args=(--draw-always)
  reference_name="$casino --draw-always"
fi

printf '%-16s %8s %10s %7s  %s\n' screen cores reference ratio verdict
for screen in MainScreen RouletteScreen; do
  cores=$(measure "$casino" "$screen")
  ref=- ratio=-
  if [ -n "$reference" ]; then
    ref=$(measure "$reference" "$screen" "${reference_args[@]}")
    ratio=$(awk -v a="$cores" -v b="$ref" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
  fi
  verdict=$(awk -v c="$cores" -v t="$target" 'BEGIN { print (c <= t ? "ok" : "MISSED") }')
  printf '%-16s %8s %10s %7s  %s (target <= %s cores)\n' "$screen" "$cores" "$ref" "$ratio" \
    "$verdict" "$target"
done
if [ -n "$reference" ]; then echo "reference: $reference_name"; fi

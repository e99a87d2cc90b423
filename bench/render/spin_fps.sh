#!/usr/bin/env bash
# Frames shown per second in a real window while the roulette wheel spins:
# casino runs under Xvfb with Mesa's software OpenGL, signs in as a guest,
# bets on the roulette table and spins; the frames handed to the window over
# the first SECONDS_SPIN seconds of the spin are counted with uprobes on the
# calls that show a frame (SDL_UpdateWindowSurface and ...Rects for a window
# painted in software, glXSwapBuffers for OpenGL) and printed per second
# beside the display's rate (60 under Xvfb). Needs perf and root (uprobes);
# the probes are removed again on exit.
#
# Usage: bench/render/spin_fps.sh CASINO [REFERENCE_CASINO]
# Environment: SECONDS_SPIN (default 2: the wheel turns about 2.5 s).
set -euo pipefail

casino=${1:?usage: spin_fps.sh CASINO [REFERENCE_CASINO]}
reference=${2:-}
spin=${SECONDS_SPIN:-2}
target=60
sdl=$(ldd "$casino" | awk '/libSDL2-2.0/ {print $3}')
glx=$(ldconfig -p | awk '/libGLX.so.0 / {print $NF; exit}')
[ -n "$sdl" ] || { echo "cannot find libSDL2 of $casino" >&2; exit 1; }
work=$(mktemp -d)
events=()
cleanup() {
  for e in "${events[@]}"; do perf probe -q -d "$e" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
probe() {  # LIBRARY GROUP FUNCTION
  [ -n "$1" ] && perf probe -q -x "$1" -a "$3" && events+=("$2:$3")
}
probe "$sdl" probe_libSDL2 SDL_UpdateWindowSurface
probe "$sdl" probe_libSDL2 SDL_UpdateWindowSurfaceRects
probe "$glx" probe_libGLX glXSwapBuffers
[ ${#events[@]} -gt 0 ] || { echo "no uprobes (perf probe needs root)" >&2; exit 1; }

cat >"$work/spin.script" <<EOF2
wait-scene SplashScreen 10
click SplashScreen/SplashCanvas/LogIn/LoginButton
wait-scene MainScreen 20
wait-text "Guest " 10
wait 2
click MainScreen/MainCanvas/GradualAwardPanel/Box/CloseButton
wait 1
click MainScreen/MainCanvas/Games/RouletteBttn
wait-scene RouletteScreen 20
wait 1
click RouletteScreen/RouletteCanvas/Chips/Chip10
press RouletteScreen/RouletteCanvas/Table/Cells/Item7
wait 0.1
release RouletteScreen/RouletteCanvas/Table/Cells/Item7
wait 0.3
click RouletteScreen/RouletteCanvas/SpinButton
screenshot $work/spinning.png
wait 600
EOF2

# Frames shown per second of one spin of BINARY.
measure() {
  local binary=$1 data
  data=$(mktemp -d -p "$work")
  rm -f "$work/spinning.png"
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c '
      binary=$1 work=$2 data=$3 spin=$4
      "$binary" --data-dir "$data" --log-level error --script "$work/spin.script" \
        >"$data/log" 2>&1 &
      pid=$!
      for _ in $(seq 1 600); do
        [ -s "$work/spinning.png" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "casino stopped early:" >&2; cat "$data/log" >&2; exit 1; }
        sleep 0.05
      done
      shift 4
      perf stat -x, "$@" -p "$pid" -o "$data/stat" -- sleep "$spin" || true
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      awk -F, -v s="$spin" "{ n += (\$1 ~ /^[0-9]+\$/ ? \$1 : 0) } END { printf \"%.1f\n\", n / s }" "$data/stat"
    ' measure "$binary" "$work" "$data" "$spin" "${stat_events[@]}"
}

stat_events=()
for e in "${events[@]}"; do stat_events+=(-e "$e"); done

printf '%-22s %8s %10s %7s  %s\n' run shown/s reference ratio verdict
fps=$(measure "$casino")
ref=- ratio=-
if [ -n "$reference" ]; then
  ref=$(measure "$reference")
  ratio=$(awk -v a="$fps" -v b="$ref" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
fi
verdict=$(awk -v f="$fps" -v t="$target" 'BEGIN { print (f >= t - 1.5 ? "ok" : "MISSED") }')
printf '%-22s %8s %10s %7s  %s (target %s frames a second)\n' "roulette spin" "$fps" "$ref" \
  "$ratio" "$verdict" "$target"

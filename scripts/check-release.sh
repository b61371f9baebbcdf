#!/usr/bin/env bash
# Builds what play.sh builds (the default compiler and linker), checks that
# neither program imports the C library's long double maths, and starts each
# headless on the first level and ends it with SIGTERM, which must quit in
# order: exit code 0 and no fatal error.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scratch=
# Every run ends with its wall time, passed or failed.
finish() {
  local code=$?
  rm -rf "$scratch"
  if [ "$code" -eq 0 ]; then
    echo "check-release: mox and moxgl build, import no long double maths and quit in order, in $((SECONDS - started)) s"
  else
    echo "check-release: failed in $((SECONDS - started)) s"
  fi
}
trap finish EXIT
. scripts/release-config.sh
release_configure
release_make mox moxgl
bin=$release_build/bin
status=0

# Their results differ between C libraries and machines; the engine computes
# its own.
banned=(sinl cosl tanl sincosl atanl atan2l expl exp2l expm1l logl log2l log10l log1pl powl)
for program in mox moxgl; do
  found=$(comm -12 <(nm -D --undefined-only "$bin/$program" | awk '{ sub(/@.*/, "", $NF); print $NF }' | sort -u) \
                   <(printf '%s\n' "${banned[@]}" | sort))
  if [ -n "$found" ]; then
    echo "check-release: $program imports long double maths: ${found//$'\n'/ }"
    status=1
  fi
done

export MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
# SDL's dummy driver gives moxgl no context: it opens one on the offscreen
# driver, through Mesa's software rasteriser.
mkdir -m 700 "$scratch/runtime"
gl_environment=(SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe XDG_RUNTIME_DIR="$scratch/runtime")

# Seconds a start-up may take on a loaded machine, and a quit.
start_deadline=180
quit_deadline=60

# Waits until the program's output holds the line; fails when the program
# ends or the deadline passes first, saying which.
wait_for_line() {
  local pid=$1 log=$2 pattern=$3 deadline=$((SECONDS + $4))
  until grep -q "$pattern" "$log" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "it ended before the level started"
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "the level did not start within $4 s"
      return 1
    fi
    sleep 0.2
  done
}

# A copy in a folder of its own with its data beside it: the program reads
# and writes its folder (MOX.ini, DATA/LOGS).
run_one() {
  local program=$1 folder=$scratch/$1 pid code=0 problem=
  shift
  mkdir -p "$folder"
  cp "$bin/$program" "$bin/MOX.pk3" "$bin/MOXSAMPLE.DAT" "$folder/"
  (cd "$folder" && exec env "$@" XDG_DATA_HOME="$folder/xdg" "./$program" -warp 1 1 >stdout.txt 2>stderr.txt) &
  pid=$!
  # A few seconds of play before the quit.
  if problem=$(wait_for_line "$pid" "$folder/stdout.txt" "^Loading " "$start_deadline"); then sleep 3; fi
  kill -TERM "$pid" 2>/dev/null || true
  local deadline=$((SECONDS + quit_deadline))
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    problem=${problem:-"it did not quit within $quit_deadline s of SIGTERM"}
  fi
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || problem=${problem:-"it exited with $code"}
  if grep -qs "I_Error: " "$folder/stdout.txt" "$folder/stderr.txt" "$folder"/DATA/LOGS/*; then
    problem=${problem:-"it printed a fatal error"}
  fi
  if [ -n "$problem" ]; then
    echo "check-release: $program -warp 1 1: $problem; its output:"
    cat "$folder/stdout.txt" "$folder/stderr.txt"
    status=1
  fi
}
run_one mox
run_one moxgl "${gl_environment[@]}"
exit "$status"

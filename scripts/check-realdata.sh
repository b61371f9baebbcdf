#!/usr/bin/env bash
# Plays Debian's freedoom WADs headless with both programs of a build folder:
#   bash scripts/check-realdata.sh <build folder>
# - mox and moxgl start on freedoom1.wad and on freedoom2.wad with -file
#   alone: no picture is refused, no fatal error, an ordered quit;
# - every map of freedoom1 a new game reaches (E1M1..E3M9: episodes above 3
#   play episode 3) loads, with glbsp's nodes in mox and the WAD's GL nodes
#   in moxgl, and draws: a still demo the harness records, moved to the map,
#   plays, and mox's 8-bit and 32-bit frames show the same view (PSNR of
#   ImageMagick's compare at least MINPSNR dB);
# - a demo the harness records on E1M1 replays to the same world hash after
#   every tic in mox and in moxgl, timed and played, with the frame threads
#   on and off, and runs as many tics as the recording.
# Everything runs in a scratch folder (each program in a folder of its own, as
# it writes beside itself), every program under timeout, the maps side by side
# one a core; the node cache is built once and shared. A program the build
# folder lacks (moxgl, world_trace) is built there first.
set -euo pipefail
started=$(date +%s)
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <build folder>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
wads=/usr/share/games/doom
for wad in freedoom1 freedoom2; do
  if [ ! -f "$wads/$wad.wad" ]; then
    echo "check-realdata: $wads/$wad.wad is missing (Debian's freedoom package)" >&2
    exit 1
  fi
done
missing=()
for program in mox moxgl world_trace; do
  [ -x "$build/bin/$program" ] || missing+=("$program")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "check-realdata: building ${missing[*]} in $build"
  cmake --build "$build" -j"$(nproc)" --target "${missing[@]}" >/dev/null
fi

wadfiles=$(ls "$wads")
MINPSNR=18
# Long enough for a sanitizer build on a busy machine; only a hang meets it.
DEADLINE=600
scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-realdata.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/cache" "$scratch/demos"
for file in mox moxgl world_trace MOX.pk3 MOXSAMPLE.DAT; do cp "$build/bin/$file" "$scratch/bin/"; done
export MOX_HEADLESS=1 SDL_AUDIODRIVER=dummy

# A folder for one run: hard links to the copied programs, and with "shared"
# the node cache (DATA/BSP) every run of the maps reads and fills.
runfolder() {
  local folder=$scratch/runs/$1
  mkdir -p "$folder/DATA"
  ln "$scratch"/bin/* "$folder/"
  if [ "${2:-}" = shared ]; then ln -s "$scratch/cache" "$folder/DATA/BSP"; fi
  echo "$folder"
}

# Runs a program of a folder in place of the calling (sub)shell, its output
# in log-<tag>.txt; moxgl draws offscreen on Mesa's software rasteriser.
# The exit code is the program's (timeout's 124 after a hang).
run_program() {
  local folder=$1 tag=$2 program=$3
  shift 3
  local video=(SDL_VIDEODRIVER=dummy)
  if [ "$program" = moxgl ]; then
    video=(SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe)
    set -- -geom 640x400 -windowed "$@"
  fi
  cd "$folder"
  exec env XDG_DATA_HOME="$folder/xdg" "${video[@]}" timeout -k 10 "$DEADLINE" "./$program" "$@" >"log-$tag.txt" 2>&1
}

play() { (run_program "$@"); }

fail() {
  echo "check-realdata: FAILED: $1" >&2
  [ -f "${2:-}" ] && tail -n 40 "$2" >&2
  exit 1
}

# What every log must not hold: a refused picture, or a fatal error other
# than the end of a timed demo.
check_log() {
  local log=$1 what=$2
  if grep -q "is no valid picture" "$log"; then fail "$what refuses a picture" "$log"; fi
  if grep "^I_Error: " "$log" | grep -qv "^I_Error: G_CheckDemoStatus(): timed "; then
    fail "$what stops with a fatal error" "$log"
  fi
}

# A timed demo ends the program through its report: the run must reach it.
check_timedemo() {
  local log=$1 what=$2
  check_log "$log" "$what"
  grep -q "^I_Error: G_CheckDemoStatus(): timed " "$log" || fail "$what does not finish its demo" "$log"
}

# Starts a program on a WAD with -file alone, waits for the start-up's load
# time and a moment of the title loop, then asks it to quit (SIGTERM through
# timeout, which passes it on): it must quit in order.
start_check() {
  local program=$1 wad=$2 cache=$3
  local folder
  folder=$(runfolder "start-$program-$wad" "$cache")
  # The subshell becomes timeout: the quit signal goes to it.
  (run_program "$folder" start "$program" -file "$wads/$wad.wad") &
  local pid=$! log=$folder/log-start.txt
  until grep -q "^Load time: " "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  sleep 2
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  check_log "$log" "$program on $wad"
  grep -q "^Load time: " "$log" || fail "$program on $wad does not start" "$log"
  tail -n 1 "$log" | grep -q "^Halt(0)" || fail "$program on $wad does not quit in order" "$log"
  # The fallback data goes first: the WAD's levels, music and pages win.
  local order
  order=$(grep -o "adding [^ ]*\(MOXSAMPLE.DAT\|$wad.wad\) (" "$log" | tr '\n' ' ')
  [[ $order == *MOXSAMPLE.DAT*"$wad.wad"* ]] || fail "$program on $wad loads the sample after the WAD" "$log"
  echo "check-realdata: $program starts on $wad: $(grep -m1 "^Load time: " "$log" | tr -d '\r')"
}

# The harness records a demo on a map of freedoom1 (building the map's glbsp
# nodes into the shared cache on the way), from a script of tic commands.
record() {
  local map=$1 tics=$2 script=$3 demo=$4
  local folder
  folder=$(runfolder "trace-$map-$(basename "$demo" .lmp)" shared)
  printf '%b' "$script" >"$folder/script.txt"
  (cd "$folder" && timeout -k 10 "$DEADLINE" ./world_trace -wad "$wads/freedoom1.wad" -map "$map" -tics "$tics" \
    -script script.txt -record "$demo" >trace.txt 2>log-trace.txt) ||
    fail "world_trace does not record $map" "$folder/log-trace.txt"
}

# The view's last frame of a timed demo.
last_shot() {
  local shots=$1/DATA/SCREENSHOTS/PNG
  [ -d "$shots" ] && find "$shots" -name '*.png' | sort | tail -n 1
}

# One map: the still demo moved to it, played by mox in 8 and 32 bits and by
# moxgl. A demo's header is "DEMO", the version, the skill, then the episode
# and the map bytes (offsets 6 and 7).
map_check() {
  local map=$1
  local demo=$scratch/demos/still-$map.lmp
  cp "$scratch/demos/still.lmp" "$demo"
  printf %b "\\x0${map:1:1}\\x0${map:3:1}" | dd of="$demo" bs=1 seek=6 conv=notrunc status=none
  local shots=()
  for depth in 0 1; do
    local folder
    folder=$(runfolder "map-$map-mox$depth" shared)
    printf '[MOX ver 2.05]\r\ndetaillevel=%s\r\nshowbriefingscreen=0\r\n' "$depth" >"$folder/depth.ini"
    play "$folder" map mox -file "$wads/freedoom1.wad" -timedemo "$demo" -autoscreenshot -dontsavedefaults \
      -config depth.ini || true
    check_timedemo "$folder/log-map.txt" "mox on $map (detaillevel $depth)"
    grep -q "^TGWAFile.Create(): GL v[0-9]* nodes found" "$folder/log-map.txt" ||
      fail "mox loads $map without glbsp's nodes" "$folder/log-map.txt"
    shots+=("$(last_shot "$folder")")
    [ -n "${shots[-1]}" ] || fail "mox draws no frame of $map (detaillevel $depth)" "$folder/log-map.txt"
  done
  local psnr
  psnr=$(compare -metric PSNR "${shots[0]}" "${shots[1]}" null: 2>&1 || true)
  if [ "$psnr" != inf ] && ! awk -v p="$psnr" -v min="$MINPSNR" 'BEGIN { exit !(p + 0 >= min) }'; then
    fail "the 8-bit and 32-bit frames of $map differ (PSNR $psnr dB)"
  fi
  local folder
  folder=$(runfolder "map-$map-moxgl" shared)
  play "$folder" map moxgl -file "$wads/freedoom1.wad" -timedemo "$demo" -autoscreenshot -dontsavedefaults || true
  check_timedemo "$folder/log-map.txt" "moxgl on $map"
  grep -q "GL nodes v[0-9]* found (GL_$map)" "$folder/log-map.txt" ||
    fail "moxgl loads $map without the WAD's GL nodes" "$folder/log-map.txt"
  [ -n "$(last_shot "$folder")" ] || fail "moxgl draws no frame of $map" "$folder/log-map.txt"
  echo "check-realdata: $map loads and draws (8 and 32 bits: PSNR $psnr dB)"
}
export -f runfolder run_program play fail check_log check_timedemo record last_shot map_check
export scratch wads DEADLINE MINPSNR

# The starts, side by side. moxgl fills the shared cache with the WADs' GL
# nodes (built once, written whole); mox, whose title loop may be building a
# map's nodes when it is told to quit, keeps a cache of its own.
pids=()
for wad in freedoom1 freedoom2; do
  start_check mox "$wad" own &
  pids+=($!)
  start_check moxgl "$wad" shared &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

# A still demo of 3 tics; E1M1's glbsp nodes go into the shared cache on the
# way. The other maps' nodes are built by their first mox run.
record E1M1 3 "3 0\n" "$scratch/demos/still.lmp"
[ "$(od -An -tx1 -j6 -N2 "$scratch/demos/still.lmp" | tr -d ' ')" = 0101 ] ||
  fail "the harness's demo does not hold E1M1 at offsets 6 and 7"

# Every map of freedoom1 a new game reaches, from its lump directory.
maps=$(python3 - "$wads/freedoom1.wad" <<'EOF'
import re, struct, sys
data = open(sys.argv[1], "rb").read()
count, directory = struct.unpack_from("<ii", data, 4)
for i in range(count):
    name = data[directory + 16 * i + 8 : directory + 16 * i + 16].split(b"\0")[0].decode("latin-1")
    if re.fullmatch(r"E[1-3]M[1-9]", name):
        print(name)
EOF
)
[ -n "$maps" ] || fail "freedoom1.wad lists no map of episodes 1 to 3"
# The single quotes are bash -c's own.
# shellcheck disable=SC2016
echo "$maps" | xargs -P "$(nproc)" -I{} bash -c 'set -euo pipefail; map_check "$1"' _ {}

# A demo with moves, turns and shots on E1M1: both programs replay it to the
# same world after every tic, timed (a frame a tic) and played (35 tics a
# second, frames drawn between them), with the frame threads on and off;
# every replay runs the recording's 200 tics.
demo=$scratch/demos/moves-E1M1.lmp
record E1M1 200 "35 0 forwardmove=25\n20 0 angleturn=1200\n35 0 forwardmove=40 buttons=1\n\
40 0 sidemove=30 angleturn=-600 buttons=1\n70 0 forwardmove=50 buttons=3\n" "$demo"
replay() {
  local run=$1 program way threads folder
  IFS=- read -r program way threads <<<"$run"
  folder=$(runfolder "hashes-$run" shared)
  printf '[MOX ver 2.05]\r\nusemultithread=%s\r\ninterpolate=1\r\n' "$threads" >"$folder/run.ini"
  if [ "$way" = timed ]; then
    play "$folder" hashes "$program" -file "$wads/freedoom1.wad" -timedemo "$demo" -config run.ini \
      -dontsavedefaults -worldhashes "$scratch/$run.hashes" || true
    check_timedemo "$folder/log-hashes.txt" "$program replaying the E1M1 demo"
  else
    play "$folder" hashes "$program" -file "$wads/freedoom1.wad" -playdemo "$demo" -config run.ini \
      -dontsavedefaults -worldhashes "$scratch/$run.hashes" ||
      fail "$program does not quit at the end of the E1M1 demo" "$folder/log-hashes.txt"
    check_log "$folder/log-hashes.txt" "$program playing the E1M1 demo"
  fi
}
export -f replay
export demo
runs="mox-timed-0 mox-played-1 moxgl-timed-0 moxgl-played-1"
# shellcheck disable=SC2016
echo "$runs" | tr ' ' '\n' | xargs -P 4 -I{} bash -c 'set -euo pipefail; replay "$1"' _ {}
first=${runs%% *}
for run in $runs; do
  [ "$(wc -l <"$scratch/$run.hashes")" -eq 200 ] || fail "$run logs $(wc -l <"$scratch/$run.hashes") tics of the 200"
  cmp -s "$scratch/$first.hashes" "$scratch/$run.hashes" ||
    fail "$run parts from $first at $(cmp "$scratch/$first.hashes" "$scratch/$run.hashes" | sed 's/.*line //')"
done
echo "check-realdata: the E1M1 demo replays to the same world in mox and moxgl, timed and played (200 tics)"
[ "$(ls "$wads")" = "$wadfiles" ] || fail "something was written into $wads"
echo "check-realdata: all checks passed in $(($(date +%s) - started)) s"

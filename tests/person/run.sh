#!/usr/bin/env bash
# Runs one person test (a folder beside this script): the built program in a
# real X window, in a fresh folder with the test's MOX.ini, driven and checked
# by the test's steps.sh. The program is mox unless the folder's file program
# names another (moxgl). Only under scripts/test.sh's xvfb-run
# (MOX_PERSON=1); elsewhere it is skipped, since it would type into whatever
# display it finds.
# Usage: run.sh TEST PROGRAMFOLDER TOOLFOLDER
set -Eeuo pipefail
test=$1
program=$2
export PERSON_TOOLS=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ "${MOX_PERSON:-}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  echo "person: skipped: runs under scripts/test.sh's xvfb-run"
  exit 77
fi
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "person: $tool is missing (scripts/install-deps.sh)"; exit 1; }
done

PERSON_DIR=$(mktemp -d)
export PERSON_DIR
pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$PERSON_DIR"
}
trap cleanup EXIT
# A step that fails says which, even when its command prints nothing.
trap 'echo "person: $test: line $LINENO failed: $BASH_COMMAND"' ERR
# The program the test runs: mox, or the one its file program names.
name=mox
[ ! -f "$here/$test/program" ] || name=$(cat "$here/$test/program")
cp "$program/$name" "$program/MOX.pk3" "$program/MOXSAMPLE.DAT" "$here/$test/MOX.ini" "$PERSON_DIR/"
cd "$PERSON_DIR"
unset MOX_HEADLESS SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# SDL's X11 and D-Bus libraries keep some allocations until the process ends.
export ASAN_OPTIONS=detect_leaks=0

# Starts the program and returns once its load time is printed.
person_start() {
  "./$name" "$@" >stdout.txt 2>stderr.txt &
  pid=$!
  for _ in $(seq 600); do
    if grep -q -- "---------------------" stdout.txt 2>/dev/null; then return 0; fi
    kill -0 "$pid" 2>/dev/null || { cat stdout.txt stderr.txt; echo "person: $name ended early"; return 1; }
    sleep 0.1
  done
  echo "person: $name did not finish loading"
  return 1
}

# Waits until the command succeeds, at most two minutes: a headless reference
# run's start-up takes as long as the build and the machine make it.
person_wait_for() {
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# The newest screenshot written under the current folder, or nothing.
person_newest_shot() { find DATA/SCREENSHOTS/PNG -name '*.png' 2>/dev/null | sort | tail -n 1; }

# The newest screenshot that a later one follows, so written whole, or
# nothing.
person_whole_shot() {
  local shots
  mapfile -t shots < <(find DATA/SCREENSHOTS/PNG -name '*.png' 2>/dev/null | sort | tail -n 2)
  [ "${#shots[@]}" -lt 2 ] || echo "${shots[0]}"
}

# How many screenshots were written under the current folder: with
# -autoscreenshot one a frame, each named by its clock tic.
person_shot_count() { find DATA/SCREENSHOTS/PNG -name '*.png' 2>/dev/null | wc -l; }

# Whether at least COUNT screenshots were written.
person_has_shots() { [ "$(person_shot_count)" -ge "$1" ]; }

# Waits until COUNT more screenshots than BEFORE were written.
person_wait_shots() {
  person_wait_for person_has_shots $(($1 + $2)) || { echo "person: no $2 frames came after frame $1"; return 1; }
}

# Types the keys one after another into a program run with -autoscreenshot,
# each once two frames have come since the key before: the input layer reads
# the keys' states once a tic, so two taps of one key between two reads count
# as one, and taps of two keys lose their order.
person_keys() {
  local key before
  for key in "$@"; do
    before=$(person_shot_count)
    xdotool key "$key"
    person_wait_shots "$before" 2
  done
}

# The colour of PICTURE at X, Y as "red,green,blue", 0 to 255 each.
person_colour() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# The colour the screen shows for the view under -norender: moxgl's black
# clear, or mox's test fill, the corner of the predicted pause frame, where no
# text lies.
person_fill() {
  if [ "$name" = moxgl ]; then
    echo 0,0,0
    return
  fi
  "$PERSON_TOOLS/person_pauseframe" "$PERSON_DIR" fill.png >/dev/null
  person_colour fill.png 0 0
}

# Whether the left half of PICTURE's top rows, where the level's messages
# start, holds COLOUR alone.
person_top_is() {
  convert "$2" -crop 320x24+0+0 +repage top.png &&
    [ "$(convert top.png -format '%k' info:)" = 1 ] && [ "$(person_colour top.png 0 0)" = "$1" ]
}

# Waits until the window shows the level under -norender with a view that
# reaches the top, without its start message, which goes after 140 tics:
# under load those take longer than their four seconds.
person_wait_message_gone() {
  local fill
  fill=$(person_fill)
  person_capture_until person_top_is "$fill" screen.png || { echo "person: the start message did not go"; return 1; }
}

# Whether screen.png shows COLOUR inside the view, off the crosshair and the
# messages.
person_view_is() { [ "$(person_colour screen.png 160 100)" = "$1" ]; }

# Waits until the window shows the level under -norender, then 20 frames
# more: the input layer leaves the first 15 reads after the window is
# activated unread.
person_wait_level() {
  local fill
  fill=$(person_fill)
  person_capture_until person_view_is "$fill" || { echo "person: the level was not shown"; return 1; }
  person_wait_shots "$(person_shot_count)" 20
}

# Captures the screen as screen.png until the command accepts it, at most a
# minute: under load the program and the X server show a step late, so one
# capture after a fixed sleep can catch the frame before. The last try runs
# aloud, so that a failure shows its report.
person_capture_until() {
  for _ in $(seq 120); do
    import -window root screen.png 2>/dev/null && "$@" >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  import -window root screen.png
  "$@"
}

# Whether screen.png equals the program's newest screenshot, outside the
# rectangle X Y W H when one is given; sets newest to it.
person_is_newest_shot() {
  newest=$(person_newest_shot)
  [ -n "$newest" ] || { echo "person: no screenshot was taken"; return 1; }
  "$PERSON_TOOLS/person_pngdiff" screen.png "$newest" "$@"
}

# Whether screen.png equals the picture PATH.
person_is_picture() { "$PERSON_TOOLS/person_pngdiff" screen.png "$@"; }

# Quits the program as the desktop does and waits for it.
person_stop() {
  kill -TERM "$pid"
  local code=0
  wait "$pid" || code=$?
  pid=
  [ "$code" -eq 0 ] || { cat stdout.txt stderr.txt; echo "person: $name ended with $code"; return 1; }
}

# shellcheck source=/dev/null
source "$here/$test/steps.sh"
echo "person: $test passed"

# Typing the ammunition-and-keys cheat in play fills the status bar as the
# console's command does: a headless run given the command in a console file
# takes the reference frame. Only the status-bar rows are compared (from the
# key bar at row 300 down), without the level time, which differs, and the
# radar, whose background pulses with it.
mkdir reference
cp mox MOX.pk3 MOXSAMPLE.DAT MOX.ini reference/
printf 'givefullammoandkeys\r\n' >reference/cheat.con
(
  cd reference
  MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy ./mox -warp 1 1 -nomonsters -norender -autoscreenshot -con cheat.con \
    >stdout.txt 2>stderr.txt &
  ref=$!
  person_wait_for grep -q "Very Happy Ammo Added" stdout.txt || true
  person_wait_for person_has_screenshot || true
  sleep 1
  kill -TERM "$ref"
  wait "$ref" || { cat stdout.txt stderr.txt; echo "person: the reference run failed"; exit 1; }
)
grep -q "Very Happy Ammo Added" reference/stdout.txt || { echo "person: the command gave nothing"; exit 1; }
expected=$(find reference/DATA/SCREENSHOTS/PNG -name '*.png' | sort | tail -n 1)
[ -n "$expected" ] || { echo "person: no reference screenshot"; exit 1; }

person_start -warp 1 1 -nomonsters -norender
sleep 4
for key in i d k f a; do
  xdotool key "$key"
  sleep 0.5
done
# The status-bar rows, the radar square (centre 538, 356) blacked out.
bar() {
  convert "$1" -crop 640x100+0+300 +repage -fill black -draw "rectangle 508,330 568,382" "PNG24:bar_$(basename "$1")"
}
bar "$expected"
# The level time at (186, 378) lies at row 78 of the crop.
shown() { bar screen.png && "$PERSON_TOOLS/person_pngdiff" bar_screen.png "bar_$(basename "$expected")" 180 74 80 22; }
xdotool key Pause
sleep 1
person_capture_until shown
person_stop

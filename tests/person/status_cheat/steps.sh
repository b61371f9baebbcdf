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
  person_wait_for grep -q "Very Happy Ammo Added" stdout.txt || { cat stdout.txt; echo "person: the command gave nothing"; exit 1; }
  # The reference: a whole frame drawn two frames after the command ran.
  person_wait_shots "$(person_shot_count)" 3
  cp "$(person_whole_shot)" ../expected.png
  kill -TERM "$ref"
  wait "$ref" || { cat stdout.txt stderr.txt; echo "person: the reference run failed"; exit 1; }
)

person_start -warp 1 1 -nomonsters -norender -autoscreenshot
person_wait_level
person_keys i d k f a
# The status-bar rows, the radar square (centre 538, 356) blacked out.
bar() {
  convert "$1" -crop 640x100+0+300 +repage -fill black -draw "rectangle 508,330 568,382" "PNG24:bar_$(basename "$1")"
}
bar expected.png
# The level time at (186, 378) lies at row 78 of the crop.
shown() { bar screen.png && "$PERSON_TOOLS/person_pngdiff" bar_screen.png bar_expected.png 180 74 80 22; }
xdotool key Pause
person_capture_until shown
person_stop

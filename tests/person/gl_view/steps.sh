# moxgl on a level: the view shows the room's textured walls, floor and
# ceiling in many colours; Left turns the ship and the view with it; paused,
# the window shows the program's own screenshot (the frame read back from
# OpenGL).
view() { convert "$1" -crop 640x300+0+10 +repage "PNG24:$2"; }
colourful() {
  local shot colours
  shot=$(person_whole_shot)
  [ -n "$shot" ] && view "$shot" view_shot.png && colours=$(convert view_shot.png -format '%k' info:) &&
    [ "$colours" -gt 100 ]
}
# Whether the view of PICTURE differs from view_ahead.png in more than 20000
# pixels.
turned() {
  local changed
  view "$1" view_turned.png || return 1
  changed=$(compare -metric AE view_ahead.png view_turned.png null: 2>&1 || true)
  [ "${changed%%.*}" -gt 20000 ]
}
# The same for the newest whole frame.
shot_turned() {
  local shot
  shot=$(person_whole_shot)
  [ -n "$shot" ] && turned "$shot"
}
person_start -warp 1 1 -nomonsters -autoscreenshot
person_wait_for colourful || { echo "person: the view never showed many colours"; exit 1; }
person_keys Pause
person_capture_until person_is_newest_shot
view screen.png view_ahead.png
person_keys Pause
xdotool keydown Left
person_wait_for shot_turned || { xdotool keyup Left; echo "person: turning changed the view too little"; exit 1; }
xdotool keyup Left
person_keys Pause
person_capture_until person_is_newest_shot
person_stop

turned screen.png || { echo "person: the paused window does not show the turned view"; exit 1; }
colours=$(convert view_ahead.png -format '%k' info:)
[ "$colours" -gt 100 ] || { echo "person: the view has only $colours colours"; exit 1; }

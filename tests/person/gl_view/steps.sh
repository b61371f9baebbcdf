# moxgl on a level: the view shows the room's textured walls, floor and
# ceiling in many colours; Left turns the ship and the view with it; paused,
# the window shows the program's own screenshot (the frame read back from
# OpenGL).
person_start -warp 1 1 -nomonsters -autoscreenshot
sleep 3
xdotool key Pause
sleep 1
person_capture_until person_is_newest_shot
cp screen.png ahead.png
xdotool key Pause
xdotool keydown Left
sleep 0.7
xdotool keyup Left
sleep 0.5
xdotool key Pause
sleep 1
person_capture_until person_is_newest_shot
person_stop

view() { convert "$1" -crop 640x300+0+10 +repage "PNG24:$2"; }
view ahead.png view_ahead.png
view screen.png view_turned.png
colours=$(convert view_ahead.png -format '%k' info:)
[ "$colours" -gt 100 ] || { echo "person: the view has only $colours colours"; exit 1; }
changed=$(compare -metric AE view_ahead.png view_turned.png null: 2>&1 || true)
[ "${changed%%.*}" -gt 20000 ] || { echo "person: turning changed only $changed pixels"; exit 1; }

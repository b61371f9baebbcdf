# Up held flies forward, the mouse moved right turns right and Pause stops the
# game, so that the screen holds still to be compared with the program's own
# last screenshot. MOX.ini asks for a framed window at 0, 0 of the screen's
# size: with no window manager to frame it, it covers the screen exactly (the
# borderless desktop mode needs a window manager to be sized).
person_start -warp 1 1 -norender -record keys -autoscreenshot
# The level runs and reads the window's keys.
person_wait_level
# Each held for some frames: the input layer reads the devices once a tic.
xdotool keydown Up
person_wait_shots "$(person_shot_count)" 4
xdotool keyup Up
xdotool mousemove_relative 40 0
person_wait_shots "$(person_shot_count)" 4
xdotool key Pause
person_capture_until person_is_newest_shot
person_stop

summary=$("$PERSON_TOOLS/person_demo" keys.lmp)
echo "$summary"
grep -qx "forward 36" <<<"$summary" || { echo "person: no command moves forward at 36"; exit 1; }
turn=$(sed -n 's/^turn //p' <<<"$summary")
[ "$turn" -lt 0 ] || { echo "person: no command turns right"; exit 1; }

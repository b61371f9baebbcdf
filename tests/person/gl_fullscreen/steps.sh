# moxgl windowed at (100, 50), the screen's size: Alt+Enter takes the
# display mode and puts the window over the whole screen at (0, 0), and
# again puts it back where it stood; the log says each switch's setting.
window() { xdotool search --onlyvisible --pid "$pid" | head -n 1; }
at() { xdotool getwindowgeometry "$(window)" | grep -q "Position: $1 "; }
alt_enter() {
  xdotool keydown alt
  person_keys Return
  xdotool keyup alt
}
person_start -warp 1 1 -nomonsters -norender -autoscreenshot
person_wait_level
person_wait_for at 100,50 || { xdotool getwindowgeometry "$(window)"; echo "person: not windowed at 100,50"; exit 1; }
alt_enter
person_wait_for at 0,0 || { xdotool getwindowgeometry "$(window)"; echo "person: Alt+Enter did not go fullscreen"; exit 1; }
alt_enter
person_wait_for at 100,50 || { xdotool getwindowgeometry "$(window)"; echo "person: Alt+Enter did not go back"; exit 1; }
person_stop
! grep -q "Can not change to fullscreen" DATA/LOGS/GLMox_stderr.txt || { echo "person: the switch was refused"; exit 1; }

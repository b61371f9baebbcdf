# Pause on a level under -norender with a full-screen view (screenblocks 14):
# the window must show the pause text over the view's test fill, as the
# headless drawing of the same text with the same data predicts.
person_start -warp 1 1 -norender
xdotool key Pause
sleep 1
import -window root screen.png
person_stop

"$PERSON_TOOLS/person_pauseframe" "$PERSON_DIR" expected.png
"$PERSON_TOOLS/person_pngdiff" screen.png expected.png

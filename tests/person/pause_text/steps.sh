# Pause on a level under -norender with a full-screen view (screenblocks 14):
# the window must show the pause text over the view's test fill, as the
# headless drawing of the same text with the same data predicts. The level's
# start message shows for 140 tics first; Pause waits until it has gone.
person_start -warp 1 1 -norender
person_wait_message_gone
"$PERSON_TOOLS/person_pauseframe" "$PERSON_DIR" expected.png
xdotool key Pause
person_capture_until person_is_picture expected.png
person_stop

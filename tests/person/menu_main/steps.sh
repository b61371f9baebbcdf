# ESCAPE opens the Main page over the darkened level; Down, Down, Up, Up walk
# the cursor back to item 0 with a click each. The window must show the
# program's own last screenshot, and that must be the frame the menus draw
# headless over the view's test fill with the same data.
"$PERSON_TOOLS/person_menuframe" "$PERSON_DIR" expected.png
person_start -warp 1 1 -norender -autoscreenshot
person_wait_message_gone
person_keys Escape Down Down Up Up
# The last key's frame: the window shows the newest shot, and that is the
# headless frame.
shown() { person_is_newest_shot && "$PERSON_TOOLS/person_pngdiff" "$newest" expected.png; }
person_capture_until shown
person_stop

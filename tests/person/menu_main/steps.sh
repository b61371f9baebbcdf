# ESCAPE opens the Main page over the darkened level; Down, Down, Up, Up walk
# the cursor back to item 0 with a click each. The window must show the
# program's own last screenshot, and that must be the frame the menus draw
# headless over the view's test fill with the same data.
person_start -warp 1 1 -norender -autoscreenshot
sleep 4
for key in Escape Down Down Up Up; do
  xdotool key "$key"
  sleep 0.3
done
sleep 1
import -window root screen.png
person_stop

newest=$(find DATA/SCREENSHOTS/PNG -name '*.png' | sort | tail -n 1)
[ -n "$newest" ] || { echo "person: no screenshot was taken"; exit 1; }
"$PERSON_TOOLS/person_pngdiff" screen.png "$newest"
"$PERSON_TOOLS/person_menuframe" "$PERSON_DIR" expected.png
"$PERSON_TOOLS/person_pngdiff" "$newest" expected.png

# Tab on a level shows the map full screen above the status bar, a second Tab
# puts it over the view and a third takes it away. Under -norender the view is
# the test fill, so it comes back as it was. The map's frame area is cleared
# to black at its left and right edges (the floor fill never reaches them)
# and differs from the view above the status bar.
person_start -warp 1 1 -nomonsters -norender -autoscreenshot
person_wait_level
top() { convert "$1" -crop 640x280+0+20 +repage "PNG24:top_$1"; }
import -window root view.png
top view.png
# Whether the screen's rows above the status bar differ from the view's in
# more (-gt) or fewer (-lt) than COUNT pixels.
changed() {
  top screen.png
  local count
  count=$(compare -metric AE top_view.png top_screen.png null: 2>&1 || true)
  [ "${count%%.*}" "$1" "$2" ]
}
person_keys Tab
person_capture_until changed -gt 20000 || { echo "person: the map did not replace the view"; exit 1; }
cp screen.png map.png
person_keys Tab Tab
person_capture_until changed -lt 50 || { echo "person: the view did not come back"; exit 1; }
person_stop

edge=$(convert map.png -crop 1x1+0+100 -format '%[fx:int(255*(r+g+b))]' info:)
[ "$edge" -lt 30 ] || { echo "person: the map's left edge is not black ($edge)"; exit 1; }
edge=$(convert map.png -crop 1x1+639+200 -format '%[fx:int(255*(r+g+b))]' info:)
[ "$edge" -lt 30 ] || { echo "person: the map's right edge is not black ($edge)"; exit 1; }

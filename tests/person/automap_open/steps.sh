# Tab on a level shows the map full screen above the status bar, a second Tab
# puts it over the view and a third takes it away. Under -norender the view is
# the test fill, so it comes back as it was. The map's frame area is cleared
# to black at its left and right edges (the floor fill never reaches them)
# and differs from the view above the status bar.
person_start -warp 1 1 -nomonsters -norender
sleep 5
import -window root view.png
xdotool key Tab
sleep 1
import -window root map.png
xdotool key Tab
sleep 1
xdotool key Tab
sleep 1
import -window root off.png
person_stop

differ() {
  compare -metric AE "$@" null: 2>&1 || true
}
edge=$(convert map.png -crop 1x1+0+100 -format '%[fx:int(255*(r+g+b))]' info:)
[ "$edge" -lt 30 ] || { echo "person: the map's left edge is not black ($edge)"; exit 1; }
edge=$(convert map.png -crop 1x1+639+200 -format '%[fx:int(255*(r+g+b))]' info:)
[ "$edge" -lt 30 ] || { echo "person: the map's right edge is not black ($edge)"; exit 1; }
for picture in view map off; do convert "$picture.png" -crop 640x280+0+20 +repage "PNG24:top_$picture.png"; done
changed=$(differ top_view.png top_map.png)
[ "${changed%%.*}" -gt 20000 ] || { echo "person: the map did not replace the view ($changed pixels)"; exit 1; }
changed=$(differ top_view.png top_off.png)
[ "${changed%%.*}" -lt 50 ] || { echo "person: the view did not come back ($changed pixels)"; exit 1; }

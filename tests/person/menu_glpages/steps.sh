# moxgl: Escape, "o" and Return open Options; "d" and Return open Display;
# "o" and Return open the OpenGL page, which takes the detail page's place.
# The GL window must show the program's own last screenshot.
person_start -warp 1 1 -nomonsters -norender -autoscreenshot
sleep 4
for key in Escape o Return d Return o Return; do
  xdotool key "$key"
  sleep 0.3
done
sleep 1
person_capture_until person_is_newest_shot
person_stop

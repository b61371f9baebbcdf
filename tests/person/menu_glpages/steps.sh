# moxgl: Escape, "o" and Return open Options; "d" and Return open Display;
# "o" and Return open the OpenGL page, which takes the detail page's place.
# The GL window must show the program's own last screenshot.
person_start -warp 1 1 -nomonsters -norender -autoscreenshot
person_wait_message_gone
person_keys Escape o Return d Return o Return
person_capture_until person_is_newest_shot
person_stop

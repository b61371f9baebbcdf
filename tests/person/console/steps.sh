# The console key slides the console down over the standing level; the typed
# command runs and prints into the console and the standard-output log. The
# window must show the program's own last frame, except the input line's
# cursor cell, which blinks.
person_start -warp 1 1 -norender -autoscreenshot
person_wait_level
person_keys grave n u m l u m p s Return
# Open at 640 x 400 the console is 207 rows high; its input row starts at 198.
person_capture_until person_is_newest_shot 8 196 40 11
person_stop

grep -q " total lumps" DATA/LOGS/Mox_stdout.txt || { echo "person: numlumps printed nothing"; exit 1; }

# The console key slides the console down over the standing level; the typed
# command runs and prints into the console and the standard-output log. The
# window must show the program's own last frame, except the input line's
# cursor cell, which blinks. The level's start message goes first (140 tics).
# A shot of every frame makes the frames slow: one key per half second lets
# the input layer see each key apart.
person_start -warp 1 1 -norender -autoscreenshot
sleep 4
xdotool key grave
sleep 1
for key in n u m l u m p s Return; do
  xdotool key "$key"
  sleep 0.5
done
# Open at 640 x 400 the console is 207 rows high; its input row starts at 198.
sleep 1
person_capture_until person_is_newest_shot 8 196 40 11
person_stop

grep -q " total lumps" DATA/LOGS/Mox_stdout.txt || { echo "person: numlumps printed nothing"; exit 1; }

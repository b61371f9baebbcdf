# A player types a patch save command into the console: the current tables
# are written as patch text and the console confirms it. The window must show
# the program's own last frame, except the input line's cursor cell.
person_start -warp 1 1 -norender -autoscreenshot
sleep 4
xdotool key grave
sleep 1
for key in d e h underscore s a v e c u r r e n t s e t t i n g s space o u t Return; do
  xdotool key "$key"
  sleep 0.5
done
sleep 1
import -window root screen.png
person_stop

grep -q "DEHACKED settings saved to out.bex" DATA/LOGS/Mox_stdout.txt || { echo "person: no confirmation printed"; exit 1; }
head -c 25 out.bex | grep -q "^Patch File for DeHackEd" || { echo "person: out.bex holds no patch text"; exit 1; }
grep -q "^# End of file" out.bex || { echo "person: out.bex is cut short"; exit 1; }
newest=$(find DATA/SCREENSHOTS/PNG -name '*.png' | sort | tail -n 1)
[ -n "$newest" ] || { echo "person: no screenshot was taken"; exit 1; }
"$PERSON_TOOLS/person_pngdiff" screen.png "$newest" 8 196 40 11

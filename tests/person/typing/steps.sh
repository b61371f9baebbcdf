# Text typed at 10 ms a key, faster than the program reads the keyboard,
# arrives as typed: a console line of 40 characters runs with its letters in
# order (repeated letters and the comma included, Enter last), and so does a
# savegame description (which takes no blanks).
person_start -warp 1 1 -norender -autoscreenshot
person_wait_level
person_keys grave
line='writeln hello moon, all good apples 1122'
[ "${#line}" -eq 40 ]
xdotool type --delay 10 "$line"
xdotool key Return
printed() { grep -aq "^hello moon, all good apples 1122" stdout.txt; }
person_wait_for printed || {
  echo "person: the console printed: $(grep -a 'hello\|moon\|apples' stdout.txt | tail -n 3)"
  exit 1
}
person_keys grave F2 2 Return
xdotool type --delay 10 'moon 1122 all go'
xdotool key Return
hex() { od -An -tx1 | tr -d ' \n'; }
described() { [ "$(head -c 14 gamesav1.sav 2>/dev/null | hex)" = "$(printf 'MOON1122ALLGO\0' | hex)" ]; }
person_wait_for described || {
  echo "person: slot 1 is named: $(head -c 24 gamesav1.sav 2>/dev/null | tr -d '\000')"
  exit 1
}
person_stop

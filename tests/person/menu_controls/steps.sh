# Escape, "o" and Return open Options; "r" and Return open Controls; "k" and
# Return step the keyboard preset: MOX.ini leaves the configuration table's
# keys, which are no preset, so ARROWS follows. Six times Up bring the cursor
# back to item 0. The window must show what a headless run draws when its
# command file gives `keyboardmode 0` and `menu_controls`.
printf 'keyboardmode 0\r\nmenu_controls\r\n' >reference.con
# The headless run saves its keys into MOX.ini on the way out.
cp MOX.ini MOX.ini.start
MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy ./mox -warp 1 1 -nomonsters -norender -autoscreenshot -con reference.con \
  >reference_stdout.txt 2>&1 &
pid=$!
person_wait_for grep -q "Load time" reference_stdout.txt || true
sleep 5
kill -TERM "$pid"
wait "$pid" || { cat reference_stdout.txt; echo "person: the headless run failed"; exit 1; }
pid=
reference=$(person_newest_shot)
[ -n "$reference" ] || { echo "person: the headless run took no screenshot"; exit 1; }
mv "$reference" reference.png
rm -rf DATA/SCREENSHOTS
mv MOX.ini.start MOX.ini

person_start -warp 1 1 -nomonsters -norender -autoscreenshot
sleep 4
for key in Escape o Return r Return k Return Up Up Up Up Up Up; do
  xdotool key "$key"
  sleep 0.3
done
shown() { person_is_newest_shot && "$PERSON_TOOLS/person_pngdiff" "$newest" reference.png; }
sleep 1
person_capture_until shown
person_stop

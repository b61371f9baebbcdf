# Escape, "o" and Return open Options; "r" and Return open Controls; "k" and
# Return step the keyboard preset: MOX.ini leaves the configuration table's
# keys, which are no preset, so ARROWS follows. Six times Up bring the cursor
# back to item 0. The window must show what a headless run draws when its
# command file gives `keyboardmode 0` and `menu_controls`.
printf 'keyboardmode 0\r\nmenu_controls\r\n' >reference.con
# The menus darken the view's test fill: the corner of the predicted Main page.
"$PERSON_TOOLS/person_menuframe" "$PERSON_DIR" main.png
dark=$(person_colour main.png 0 0)
# The headless run saves its keys into MOX.ini on the way out.
cp MOX.ini MOX.ini.start
MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy ./mox -warp 1 1 -nomonsters -norender -autoscreenshot -con reference.con \
  >reference_stdout.txt 2>&1 &
pid=$!
# Its reference is the first whole frame of the page without the start
# message.
drawn() {
  local shot
  shot=$(person_whole_shot)
  [ -n "$shot" ] && person_top_is "$dark" "$shot" && cp "$shot" reference.png
}
person_wait_for drawn || { cat reference_stdout.txt; echo "person: the headless run drew no page without the start message"; exit 1; }
kill -TERM "$pid"
wait "$pid" || { cat reference_stdout.txt; echo "person: the headless run failed"; exit 1; }
pid=
rm -rf DATA/SCREENSHOTS
mv MOX.ini.start MOX.ini

person_start -warp 1 1 -nomonsters -norender -autoscreenshot
person_wait_message_gone
person_keys Escape o Return r Return k Return Up Up Up Up Up Up
shown() { person_is_newest_shot && "$PERSON_TOOLS/person_pngdiff" "$newest" reference.png; }
person_capture_until shown
person_stop

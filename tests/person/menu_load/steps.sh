# A console file saves slot 0 as "ALPHA" once the level runs (the first event
# starts it: Shift, until the window takes it). Under -norender F3 opens the
# Load page: the window must equal the page drawn headless from the same data
# and slot files. With the view drawn, F2, "2", Return, "beta", Return saves
# slot 1 as "BETA" with the thumbnail of the view, which never holds index 0.
# A save is written aside and renamed, so a slot file that is there is whole.
cp "$here/menu_load/save.con" .
saved_alpha() {
  xdotool key shift
  [ -f gamesav0.sav ]
}
person_start -warp 1 1 -norender -con save.con
person_wait_for saved_alpha || { echo "person: the console did not save slot 0"; exit 1; }
"$PERSON_TOOLS/person_menuframe" "$PERSON_DIR" expected.png load
xdotool key F3
person_capture_until person_is_picture expected.png
person_stop

rm gamesav0.sav
person_start -warp 1 1 -con save.con -autoscreenshot
person_wait_for saved_alpha || { echo "person: the console did not save slot 0"; exit 1; }
person_keys F2 2 Return b e t a Return
saved_beta() { [ "$(head -c 5 gamesav1.sav 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 4245544100 ]; }
person_wait_for saved_beta || { echo "person: gamesav1.sav is not named BETA"; exit 1; }
person_stop
# head reads only these bytes, so no stage of the pipe dies of a closed pipe.
kept=$(head -c $((39 + 6768)) gamesav1.sav | tail -c +40 | tr -d '\000' | wc -c)
[ "$kept" -eq 6768 ] || { echo "person: the thumbnail of gamesav1.sav holds index 0"; exit 1; }

# A console file saves slot 0 as "ALPHA" once the level runs (the first event
# starts it). Under -norender F3 opens the Load page: the window must equal
# the page drawn headless from the same data and slot files. With the view
# drawn, F2, "2", Return, "beta", Return saves slot 1 as "BETA" with the
# thumbnail of the view, which never holds index 0.
cp "$here/menu_load/save.con" .
person_start -warp 1 1 -norender -con save.con
xdotool key shift
sleep 2
[ -f gamesav0.sav ] || { echo "person: the console did not save slot 0"; exit 1; }
xdotool key F3
sleep 1
import -window root screen.png
person_stop
"$PERSON_TOOLS/person_menuframe" "$PERSON_DIR" expected.png load
"$PERSON_TOOLS/person_pngdiff" screen.png expected.png

rm gamesav0.sav
person_start -warp 1 1 -con save.con
xdotool key shift
sleep 2
xdotool key F2
sleep 0.5
for key in 2 Return b e t a Return; do
  xdotool key "$key"
  sleep 0.3
done
sleep 2
person_stop
[ -f gamesav0.sav ] || { echo "person: the console did not save slot 0"; exit 1; }
name=$(head -c 5 gamesav1.sav | od -An -tx1 | tr -d ' \n')
[ "$name" = 4245544100 ] || { echo "person: gamesav1.sav is not named BETA ($name)"; exit 1; }
kept=$(tail -c +40 gamesav1.sav | head -c 6768 | tr -d '\000' | wc -c)
[ "$kept" -eq 6768 ] || { echo "person: the thumbnail of gamesav1.sav holds index 0"; exit 1; }

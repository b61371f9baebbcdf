# A player types a patch print command into the console (a short synonym):
# every action name is printed into the console and the standard-output log.
# The window must show the program's own last frame, except the input line's
# cursor cell.
person_start -warp 1 1 -norender -autoscreenshot
person_wait_level
person_keys grave b e x underscore s h o w a c t i o n s Return
person_capture_until person_is_newest_shot 8 196 40 11
person_stop

log=DATA/LOGS/Mox_stdout.txt
grep -q "^A_NULL" "$log" && grep -q "^A_CHANGESPRITEFLIP" "$log" || {
  grep -n -B1 -i "unknown" "$log" | tail -n 5
  echo "person: the actions were not printed"
  exit 1
}

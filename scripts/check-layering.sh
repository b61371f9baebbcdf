#!/usr/bin/env bash
# Fails when a file of a lower library includes a header of a higher one, by
# the #include "folder/..." lines. The libraries, lowest first, as in
# src/CMakeLists.txt; tests/<folder> may include its folder, the lower ones
# and tests/support, which every test program shares and so sees Base only;
# bench, fuzz and programs stand above everything.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(Base resources sound world scripting render_soft OPENGL game)

rank() {
  local i
  for i in "${!order[@]}"; do
    if [ "${order[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}

status=0
for root in src tests; do
  for dir in "$root"/*/; do
    folder=$(basename "$dir")
    own=$(rank "$folder")
    [ "$root/$folder" = tests/support ] && own=0
    if [ "$own" -lt 0 ]; then
      echo "check-layering: $root/$folder is no library folder (add it to the order)"
      status=1
      continue
    fi
    while IFS=: read -r file line text; do
      included=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(\.\.\/\)*\([^/"]*\)\/.*/\2/p' <<<"$text")
      [ -n "$included" ] || continue
      [ "$root" = tests ] && [ "$included" = support ] && [ "$folder" != support ] && continue
      other=$(rank "$included")
      if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
        echo "check-layering: $file:$line: $folder may not include $included: ${text#"${text%%[![:space:]]*}"}"
        status=1
      fi
    done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" || true)
  done
done
[ "$status" -eq 0 ] && echo "check-layering: every include points down"
exit "$status"

#!/usr/bin/env bash
# Fails when a file of a lower library includes a header of a higher one, by
# the #include "folder/..." lines. The libraries, lowest first, as in
# src/CMakeLists.txt; tests/<folder> may include its folder, the lower ones
# and tests/support, which every test program shares and so sees Base only
# (the trace harness, harness/..., from world on);
# bench, fuzz and programs stand above everything. A library may sit in a
# folder of another (render_soft/core): a file belongs to the deepest one.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(Base resources sound world render_soft/core scripting render_soft OPENGL game)

rank() {
  local i
  for i in "${!order[@]}"; do
    if [ "${order[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}

# The library a path (below src/ or tests/, or of an #include) lies in: the
# longest entry of the order that is one of its folders; empty for none.
library() {
  local entry best=
  for entry in "${order[@]}"; do
    case "$1" in "$entry"/*) [ "${#entry}" -gt "${#best}" ] && best=$entry ;; esac
  done
  echo "$best"
}

status=0
for root in src tests; do
  for dir in "$root"/*/; do
    folder=$(basename "$dir")
    if [ "$(rank "$folder")" -lt 0 ] && [ "$root/$folder" != tests/support ]; then
      echo "check-layering: $root/$folder is no library folder (add it to the order)"
      status=1
      continue
    fi
    while IFS=: read -r file line text; do
      if [ "$root/$folder" = tests/support ]; then mine=support own=0; else mine=$(library "${file#"$root"/}") own=$(rank "$mine"); fi
      path=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(\.\.\/\)*\([^"]*\/[^"]*\)".*/\2/p' <<<"$text")
      [ -n "$path" ] || continue
      included=$(library "$path")
      [ "$root" = tests ] && [ "${path%%/*}" = support ] && [ "$folder" != support ] && continue
      # The trace harness (tools/harness) stands on the world: its tests and those above may use it.
      [ "$root" = tests ] && [ "${path%%/*}" = harness ] && [ "$own" -ge "$(rank world)" ] && continue
      [ -n "$included" ] || included=${path%%/*}
      other=$(rank "$included")
      if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
        echo "check-layering: $file:$line: $mine may not include $included: ${text#"${text%%[![:space:]]*}"}"
        status=1
      fi
    done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" || true)
  done
done
[ "$status" -eq 0 ] && echo "check-layering: every include points down"
exit "$status"

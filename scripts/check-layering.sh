#!/usr/bin/env bash
# Fails when a file of a lower library includes a header of a higher one, by
# the #include "folder/..." lines. The libraries, lowest first, as in
# src/CMakeLists.txt; tests/<folder> may include its folder, the lower ones
# and tests/support, which every test program shares and so sees Base only
# (the trace harness, harness/..., from world on);
# tests/person (which drives the built program), bench, fuzz and programs
# stand above everything. A library may sit in a
# folder of another (render_soft/core): a file belongs to the deepest one.
# Below src/, the system's headers belong to src/Base/platform and the
# game's POSIX bodies (src/game/platform/posix: the network sockets) alone.
# One grep reads the include lines and one awk judges them all, so that the
# check takes no process per line.
set -euo pipefail
cd "$(dirname "$0")/.."
order="Base resources sound world render_soft/core scripting render_soft OPENGL game"

status=0
folders=()
for dir in src/*/ tests/*/; do
  dir=${dir%/}
  folder=${dir#*/}
  if [[ " $order " != *" $folder "* ]] && [ "$dir" != tests/support ] && [ "$dir" != tests/person ]; then
    echo "check-layering: $dir is no library folder (add it to the order)"
    status=1
  else
    folders+=("$dir")
  fi
done

if [ ${#folders[@]} -gt 0 ]; then
  { grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' \
    "${folders[@]}" || true; } | awk -v order="$order" '
    BEGIN { count = split(order, entries, " "); for (i = 1; i <= count; i++) ranks[entries[i]] = i - 1 }
    function rank(name) { return (name in ranks) ? ranks[name] : -1 }
    # The library a path (below src/ or tests/, or of an #include) lies in: the
    # longest entry of the order that is one of its folders; empty for none.
    function library(path,   i, best) {
      best = ""
      for (i = 1; i <= count; i++)
        if (index(path, entries[i] "/") == 1 && length(entries[i]) > length(best)) best = entries[i]
      return best
    }
    {
      # file:line:text, the text keeping any further colons.
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      root = file; sub(/\/.*/, "", root)
      inside = substr(file, length(root) + 2)
      folder = inside; sub(/\/.*/, "", folder)
      if (root == "tests" && folder == "support") { mine = "support"; own = 0 }
      else if (root == "tests" && folder == "person") { mine = "person"; own = count }
      else { mine = library(inside); own = rank(mine) }
      # The quoted name, without the leading "../" steps that still leave a folder in it.
      path = text; sub(/^[^"]*"/, "", path)
      if (index(path, "\"") == 0) next
      sub(/".*/, "", path)
      while (substr(path, 1, 3) == "../" && index(substr(path, 4), "/") > 0) path = substr(path, 4)
      top = path; sub(/\/.*/, "", top)
      if (root == "tests" && top == "support" && folder != "support") next
      # The trace harness (tools/harness) stands on the world: its tests and those above may use it.
      if (root == "tests" && top == "harness" && own >= rank("world")) next
      included = library(path)
      if (included == "") included = top
      other = rank(included)
      if (other < 0 || other > own) {
        sub(/^[[:space:]]+/, "", text)
        print "check-layering: " file ":" line ": " mine " may not include " included ": " text
        bad = 1
      }
    }
    END { exit bad }' || status=1
fi

# The operating system's own headers, its clocks among them, stand behind the
# platform layer: the rest of the engine reaches them through its interfaces.
system_headers='unistd\.h|fcntl\.h|dirent\.h|time\.h|ctime|pthread\.h|dlfcn\.h|poll\.h|termios\.h|pwd\.h|spawn\.h|sched\.h|cpuid\.h|libgen\.h|fnmatch\.h|glob\.h|strings\.h|(sys|netinet|arpa)/[^>]*'
while IFS=: read -r file line text; do
  echo "check-layering: $file:$line: only the platform layer may include the system header: ${text#"${text%%[![:space:]]*}"}"
  status=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($system_headers)>" src |
  grep -Ev '^src/(Base/platform|game/platform/posix)/' || true)

[ "$status" -eq 0 ] && echo "check-layering: every include points down"
exit "$status"

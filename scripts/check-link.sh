#!/usr/bin/env bash
# Checks what each program links: moxgl holds no symbol of the software
# renderer or video body, mox none of the OpenGL build's, and a program given
# both video bodies fails at the link instead of taking one of each.
# Arguments: the build folder, mox, moxgl, then the archives of the software
# renderer, the software video body and the OpenGL build.
set -euo pipefail
build=$1 mox=$2 moxgl=$3 soft_render=$4 soft_video=$5 opengl=$6
status=0

# The strong definitions (code, data, zeroed and read-only data) of a file.
defined() { nm --defined-only -P "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { print $1 }' | sort -u; }

# The functions both video bodies define, each program its own.
shared=$(comm -12 <(defined "$soft_video") <(defined "$opengl"))

check_absent() {
  local program=$1 archive=$2 found
  found=$(comm -12 <(defined "$program") <(defined "$archive") | comm -23 - <(echo "$shared") | head -5)
  if [ -n "$found" ]; then
    echo "check-link: $(basename "$program") holds symbols of $(basename "$archive"):"
    echo "$found"
    status=1
  fi
}
check_absent "$moxgl" "$soft_render"
check_absent "$moxgl" "$soft_video"
check_absent "$mox" "$opengl"

# The two bodies together: the link must name both functions twice.
if output=$(cmake --build "$build" --target mox_bothvideo 2>&1); then
  echo "check-link: a program with both video bodies linked"
  status=1
else
  for name in I_ReadScreen32 I_ShutDownGraphics; do
    if ! grep -Eq "(duplicate symbol|multiple definition of).*$name" <<<"$output"; then
      echo "check-link: the link of both video bodies does not report $name twice"
      status=1
    fi
  done
  [ "$status" -eq 0 ] || tail -20 <<<"$output"
fi

[ "$status" -eq 0 ] && echo "check-link: each program links its own renderer and video body"
exit "$status"

#!/usr/bin/env bash
# Runs every fuzz target of a build for a few seconds, side by side, one a
# core, each as a person starts one: from a temporary folder of its own, with
# a corpus folder named by a relative path that starts as a copy of the
# target's seeds (fuzz/corpus/<target>, made by mox_corpus, and for the
# script manager's target the compiler's too) or empty. A
# target that stops with an error has its log printed, and the script fails.
#
#   scripts/fuzz-smoke.sh <build folder> <seconds>
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <build folder> <seconds>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
seeds=$(cd "$(dirname "$0")/../fuzz/corpus" 2>/dev/null && pwd || true)
export seeds

fuzz_one() {
  local target=$1 seconds=$2 name work
  name=$(basename "$target")
  # The picture readers refuse what their data cannot fill, so no input
  # makes them slow or large. Freed memory that AddressSanitizer holds back
  # would count in the memory limit: a small quarantine keeps it out.
  local limits=()
  case "$name" in
    fuzz_png | fuzz_tga | fuzz_bmp | fuzz_pcx | fuzz_jpeg)
      limits=(-timeout=2 -rss_limit_mb=256)
      export ASAN_OPTIONS=quarantine_size_mb=32
      ;;
  esac
  # The compiler's hand-written scripts are source files of the script
  # manager too: its target starts from both folders.
  local from=("$name")
  [ "$name" != fuzz_scriptsource ] || from+=(fuzz_pascal_compile)
  work=$(mktemp -d)
  mkdir "$work/corpus"
  for folder in "${from[@]}"; do
    if [ -n "$seeds" ] && [ -d "$seeds/$folder" ]; then
      cp "$seeds/$folder"/* "$work/corpus/"
    fi
  done
  if ! (cd "$work" && "$target" -max_total_time="$seconds" -print_final_stats=0 "${limits[@]}" corpus >log 2>&1); then
    echo "fuzz-smoke: $name failed:"
    cat "$work/log"
    rm -rf "$work"
    return 1
  fi
  rm -rf "$work"
}
export -f fuzz_one

targets=$(find "$build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable 2>/dev/null | sort)
if [ -z "$targets" ]; then
  echo "fuzz-smoke: no fuzz targets in $build/fuzz" >&2
  exit 1
fi
# shellcheck disable=SC2016 # the child shell expands them
echo "$targets" | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$seconds"
echo "fuzz-smoke: $(echo "$targets" | wc -l) targets ran $seconds seconds each"

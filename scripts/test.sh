#!/usr/bin/env bash
# Checks the library layering, installs what the build needs, builds every
# test, benchmark and fuzz target, and runs the tests: all of them under
# AddressSanitizer and UndefinedBehaviorSanitizer, the thread tests once more
# under ThreadSanitizer, and each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
# Lower libraries never include higher ones; checked before anything builds.
bash scripts/check-layering.sh
bash scripts/install-deps.sh
jobs=$(nproc)
export MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# One build serves the tests, the benchmarks (built, not run, so that they keep
# compiling) and, with clang, the fuzz targets: its libraries then carry the
# fuzzer's coverage hooks, which the tests leave unused.
if command -v clang++ >/dev/null; then
  compilers=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
  fuzz=ON
else
  compilers=()
  fuzz=OFF
fi
cmake -S . -B build/check "${compilers[@]}" -DMOX_SANITIZE=ON -DMOX_BENCH=ON -DMOX_FUZZ=$fuzz >/dev/null
cmake --build build/check -j"$jobs"
ctest --test-dir build/check --output-on-failure -j"$jobs" --timeout 300 -LE person
# The person tests type into a real window: one X screen of their own, 640 x
# 400, white where the window does not cover it, kept up between programs
# (a program connecting while the server resets would find none).
MOX_PERSON=1 xvfb-run -a -s "-screen 0 640x400x24 -wr -noreset" \
  ctest --test-dir build/check --output-on-failure --timeout 300 -L person

cmake -S . -B build/tsan -DMOX_TSAN=ON -DMOX_BENCH=OFF >/dev/null
tsan_targets=$(cmake --build build/tsan --target help | sed -n 's/^\.\.\. \([A-Za-z_]*_test_mt_[A-Za-z0-9_]*\)$/\1/p')
if [ -n "$tsan_targets" ]; then
  # shellcheck disable=SC2086
  cmake --build build/tsan -j"$jobs" --target $tsan_targets
  ctest --test-dir build/tsan --output-on-failure -j"$jobs" --timeout 300 -L threads
fi

if [ "$fuzz" = ON ]; then
  # The targets run side by side, one a core, each for a few seconds.
  fuzz_one() {
    corpus=$(mktemp -d)
    # The picture readers refuse what their data cannot fill, so no input
    # makes them slow or large. Freed memory that AddressSanitizer holds back
    # would count in the memory limit: a small quarantine keeps it out.
    case "$(basename "$1")" in
      fuzz_png | fuzz_tga | fuzz_bmp | fuzz_pcx | fuzz_jpeg)
        limits=(-timeout=2 -rss_limit_mb=256)
        export ASAN_OPTIONS=quarantine_size_mb=32
        ;;
      *) limits=() ;;
    esac
    "$1" -max_total_time=5 -print_final_stats=0 "${limits[@]}" "$corpus" 2>"$corpus.log" || { cat "$corpus.log"; rm -rf "$corpus"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
  }
  export -f fuzz_one
  find build/check/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable -print0 | sort -z |
    xargs -0 -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
fi
echo "test.sh: all tests passed"

#!/usr/bin/env bash
# Checks the library layering, installs what the build needs, builds and
# checks what play.sh builds and plays freedoom's WADs in it, then builds
# every test and fuzz target and runs the tests: all of them under
# AddressSanitizer and UndefinedBehaviorSanitizer, the thread tests once more
# under ThreadSanitizer, and each fuzz target for a few seconds. Each stage
# prints its wall and processor time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS

# Runs a stage (a name, then its command) and prints how long it took, in
# wall time and in the processor time of everything it ran.
stage() {
  local name=$1
  shift
  local TIMEFORMAT="test.sh: $name took %0R s (%0U s user, %0S s system)"
  time "$@"
}

# Lower libraries never include higher ones; checked before anything builds.
stage layering bash scripts/check-layering.sh
stage packages bash scripts/install-deps.sh
export MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# What a player builds (the default compiler and linker, both programs), each
# program started on the sample.
stage release bash scripts/check-release.sh
# Data made elsewhere: Debian's freedoom WADs in the same two programs.
stage real-data bash scripts/check-realdata.sh build/release

# One build serves the tests and, with clang, the fuzz targets: its libraries
# then carry the fuzzer's coverage hooks, which the tests leave unused. The
# benchmarks are measured in an optimised build of their own, not here.
if command -v clang++ >/dev/null; then
  compilers=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
  fuzz=ON
else
  compilers=()
  fuzz=OFF
fi
check_build() {
  cmake -S . -B build/check "${compilers[@]}" -DMOX_SANITIZE=ON -DMOX_BENCH=OFF -DMOX_FUZZ=$fuzz >/dev/null
  cmake --build build/check -j"$jobs"
}
stage check-build check_build
stage unit-tests ctest --test-dir build/check --output-on-failure -j"$jobs" --timeout 300 -LE person

# The person tests type into a real window: one X screen of their own, 640 x
# 400, white where the window does not cover it, kept up between programs
# (a program connecting while the server resets would find none), and no key
# repeats unless held 10 s (a loaded machine can hold a typed key longer than
# the usual half second).
person_tests() {
  MOX_PERSON=1 xvfb-run -a -s "-screen 0 640x400x24 -wr -noreset -ardelay 10000" \
    ctest --test-dir build/check --output-on-failure --timeout 300 -L person
}
stage person-tests person_tests

thread_tests() {
  cmake -S . -B build/tsan "${compilers[@]}" -DMOX_TSAN=ON -DMOX_BENCH=OFF >/dev/null
  local targets
  targets=$(cmake --build build/tsan --target help | sed -n 's/^\.\.\. \([A-Za-z_]*_test_mt_[A-Za-z0-9_]*\)$/\1/p')
  [ -n "$targets" ] || return 0
  # shellcheck disable=SC2086
  cmake --build build/tsan -j"$jobs" --target $targets
  ctest --test-dir build/tsan --output-on-failure -j"$jobs" --timeout 300 -L threads
}
stage thread-tests thread_tests

if [ "$fuzz" = ON ]; then
  stage fuzz bash scripts/fuzz-smoke.sh build/check 5
fi
echo "test.sh: all tests passed in $((SECONDS - started)) s"

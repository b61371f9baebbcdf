#!/usr/bin/env bash
# Installs what the build needs, builds every test and benchmark, and runs the
# tests: all of them under AddressSanitizer and UndefinedBehaviorSanitizer, the
# thread tests once more under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export MOX_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build/asan -DMOX_SANITIZE=ON -DMOX_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 300

# The benchmarks are built (not run) so that they keep compiling.
cmake -S . -B build/release -DMOX_TESTS=OFF -DMOX_BENCH=ON >/dev/null
cmake --build build/release -j"$jobs"

cmake -S . -B build/tsan -DMOX_TSAN=ON -DMOX_BENCH=OFF >/dev/null
tsan_targets=$(cmake --build build/tsan --target help | sed -n 's/^\.\.\. \([A-Za-z]*_test_mt_[A-Za-z0-9_]*\)$/\1/p')
if [ -n "$tsan_targets" ]; then
  # shellcheck disable=SC2086
  cmake --build build/tsan -j"$jobs" --target $tsan_targets
  ctest --test-dir build/tsan --output-on-failure -j"$jobs" --timeout 300 -L threads
fi
echo "test.sh: all tests passed"

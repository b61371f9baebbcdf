#!/usr/bin/env bash
# Installs what the build needs, builds the engine and starts it.
# Arguments are passed on to mox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/release -DMOX_TESTS=OFF -DMOX_BENCH=OFF >/dev/null
cmake --build build/release -j"$jobs" --target mox
exec build/release/bin/mox "$@"

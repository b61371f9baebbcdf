#!/usr/bin/env bash
# Installs what the build needs, builds the engine and starts it: mox, or
# moxgl when the first argument is --gl. The other arguments are passed on to
# the program.
set -euo pipefail
cd "$(dirname "$0")/.."
program=mox
if [ "${1:-}" = --gl ]; then
  program=moxgl
  shift
fi
bash scripts/install-deps.sh
. scripts/release-config.sh
release_configure
release_make "$program"
exec "$release_build/bin/$program" "$@"

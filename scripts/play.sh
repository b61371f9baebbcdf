#!/usr/bin/env bash
# Installs what the build needs, builds the engine and starts it.
# Arguments are passed on to mox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
. scripts/release-config.sh
release_configure
release_make mox
exec "$release_build/bin/mox" "$@"

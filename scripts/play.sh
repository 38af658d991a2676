#!/usr/bin/env bash
# Sets up, builds and starts the game on the bundled sample content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/app/escape play "$@"

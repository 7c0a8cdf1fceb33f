#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Arguments go to the game,
# e.g. ./scripts/play.sh --headless --seconds 10
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target caboose-siege
exec ./build/release/apps/caboose-siege "$@"

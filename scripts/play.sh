#!/usr/bin/env bash
# Sets up the machine, builds the release game and runs it in a window.
# Extra arguments go to the game (for example --debug or --size 720x1280).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release -DORVANE_BUILD_BENCH=OFF
cmake --build --preset release -j "$(nproc)" --target orvane
exec ./build/release/app/orvane "$@"

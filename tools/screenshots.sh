#!/usr/bin/env bash
# Regenerates the README's pictures, docs/screenshots/*.png, from the current code: builds the
# screenshot tool (release preset) and runs every scene of tools/screenshot/scenes.cpp on the
# headless console. The viewer's song comes from docs/songs/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target screenshot >/dev/null
mkdir -p docs/screenshots
build/release/tools/screenshot --out docs/screenshots --songs docs/songs "$@"

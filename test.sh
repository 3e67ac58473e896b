#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: the
# tests that need a real display (drop-downs, the focus) on a virtual one
# (Xvfb), the others offscreen.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
tools/setup.sh
tools/format-check.sh
fuzz/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE display
ctest --test-dir build --output-on-failure -L display --no-tests=error

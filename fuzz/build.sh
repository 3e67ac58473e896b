#!/usr/bin/env bash
# Builds the parser fuzz target with clang and libFuzzer into build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "fuzz: no target yet"

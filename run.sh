#!/usr/bin/env bash
# Installs what is missing, builds and starts Velkor_Setup.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
exec build/Velkor_Setup "$@"

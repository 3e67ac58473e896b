#!/usr/bin/env bash
# Installs what is missing, builds and starts Velkor_Setup in the folder it is
# called from: the phone book and the logs belong to the operator's folder,
# not to the checkout.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
"$checkout/tools/setup.sh"
exec "$checkout/build/Velkor_Setup" "$@"

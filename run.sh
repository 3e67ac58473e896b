#!/usr/bin/env bash
# Installs what is missing, builds and starts Velkor_Setup in the folder it is
# called from: the phone book and the logs belong to the operator's folder,
# not to the checkout.
set -euo pipefail
# Through a link on the PATH too: the checkout is where the script itself is.
checkout=$(dirname "$(readlink -f "$0")")
"$checkout/tools/setup.sh"
exec "$checkout/build/Velkor_Setup" "$@"

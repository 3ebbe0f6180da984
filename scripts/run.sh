#!/usr/bin/env bash
# Installs what is missing, builds, and starts Сепрана on the supplied
# database next to the executable (build/bin/QV.DBQ).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/build/bin/seprana" "$@"

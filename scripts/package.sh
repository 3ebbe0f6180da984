#!/usr/bin/env bash
# Builds the Debian package (build/seprana_VERSION_ARCH.deb) from the same
# install rules as cmake --install. Install it with
#     sudo apt-get install ./build/seprana_*.deb
set -euo pipefail
if [[ "$(locale charmap 2>/dev/null)" != "UTF-8" ]]; then
    export LC_ALL=C.UTF-8
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j2 --target seprana seprana-cli seprana_sqlite seprana_program_files
cd "$root/build"
cpack -G DEB
ls -1 "$root"/build/seprana_*.deb

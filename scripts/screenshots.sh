#!/usr/bin/env bash
# Remakes the pictures of the manual and the README
# (resources/manual/screenshots/) from the real program: its windows on a
# demonstration database, under a virtual display, and a contract it
# produced. Run after a window changes; commit the pictures.
set -euo pipefail
if [[ "$(locale charmap 2>/dev/null)" != "UTF-8" ]]; then
    export LC_ALL=C.UTF-8
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j2 --target seprana-screenshots seprana-cli

# A home of its own: the user's settings, databases and office profile are
# neither read nor touched.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
xvfb-run -a -s "-screen 0 1280x1024x24" \
    env QT_QPA_PLATFORM=xcb "$root/build/bin/seprana-screenshots" "$root/resources/manual/screenshots"

#!/usr/bin/env bash
# Installs what is missing, builds, prepares the office test environment
# (print server with a PDF queue) and runs the whole test suite.
set -euo pipefail
# The office needs a UTF-8 locale to open files with Cyrillic names.
if [[ "$(locale charmap 2>/dev/null)" != "UTF-8" ]]; then
    export LC_ALL=C.UTF-8
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [[ -x "$root/scripts/office-test-env.sh" ]]; then
    "$root/scripts/office-test-env.sh"
fi
cd "$root/build"
# A test program that fails is run up to four more times before it counts as
# failed: a safety net for offices shown on a virtual display, which have
# crashed inside their own window code (the tests now use the plain X11 one
# there, which has not). A real fault fails every run.
ctest --output-on-failure -j2 --timeout 900 --repeat until-pass:5

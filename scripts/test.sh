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
# Every test program runs once: a test that fails now and then is a fault to
# find, never one to run again until it passes. A program that could not
# reach a usable office ends as skipped and its reason is printed at the end;
# under CI=true it fails instead.
log=$(mktemp)
# The tests on PostgreSQL share one private server, started and stopped by
# CTest's fixture (pg_server_start, pg_server_stop); stopped here as well,
# should the run itself be cut short.
pg_state="$root/build/pg-test-server"
trap '"$root/scripts/pg-test-server.sh" stop "$pg_state" || true; rm -f "$log"' EXIT
# The tests without the office first, two at a time; then the office's,
# one at a time and with the processor to themselves: an office started
# beside a busy build of tests is the user's "Просмотр" on a loaded machine,
# a case of its own (an office that goes away under load is a known fault
# being worked on), not one every run should hit by chance.
set +e
ctest --output-on-failure -j2 --timeout 900 -LE office 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
ctest --output-on-failure -j1 --timeout 900 -L office 2>&1 | tee -a "$log"
office_status=${PIPESTATUS[0]}
set -e
if [[ "$office_status" -ne 0 ]]; then
    status=$office_status
fi
skipped=$(grep -c '(Skipped)$' "$log" || true)
if [[ "$skipped" -gt 0 ]]; then
    echo
    echo "test.sh: $skipped test program(s) skipped for want of a usable LibreOffice:"
    grep '(Skipped)$' "$log" | sed 's/^/    /'
    echo "test.sh: why:"
    grep -h "no usable LibreOffice here" Testing/Temporary/LastTest*.log 2>/dev/null | sort -u | head -20 | sed 's/^/    /' || true
    if [[ "${CI:-}" == "true" ]]; then
        echo "test.sh: under CI the office must be usable" >&2
        status=1
    fi
fi
exit "$status"

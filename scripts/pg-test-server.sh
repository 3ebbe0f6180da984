#!/usr/bin/env bash
# A private PostgreSQL server for the tests: its own data folder under
# STATE, the loopback address only, a free port, trust authentication for
# the test user "seprana" alone.
#
#   pg-test-server.sh start STATE   starts it; STATE/url then holds
#                                   postgresql://seprana@127.0.0.1:PORT/postgres
#   pg-test-server.sh stop STATE    stops it (if running) and removes STATE
#
# The server refuses to run as root: as root it runs as "postgres".
set -euo pipefail

action=${1:-}
state=${2:-}
if [[ -z "$action" || -z "$state" ]]; then
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
fi

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [[ -x "$candidate/pg_ctl" && -x "$candidate/initdb" ]]; then
        bindir=$candidate
        break
    fi
done

as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    if [[ -z "$bindir" ]]; then
        echo "pg-test-server: no PostgreSQL server installed (/usr/lib/postgresql/*/bin)" >&2
        exit 1
    fi
    if [[ -f "$state/url" ]] && as_owner "$bindir/pg_ctl" -D "$state/data" status >/dev/null 2>&1; then
        exit 0
    fi
    rm -rf "$state"
    mkdir -p "$state"
    chmod 0755 "$state"
    if [[ $(id -u) -eq 0 ]]; then
        chown postgres: "$state"
        # The server's user must reach the folder.
        dir=$(dirname "$(readlink -f "$state")")
        while [[ "$dir" != "/" ]]; do
            if ! runuser -u postgres -- test -x "$dir"; then
                chmod o+x "$dir"
            fi
            dir=$(dirname "$dir")
        done
    fi
    as_owner "$bindir/initdb" -D "$state/data" -U seprana -A trust -E UTF8 --locale=C.UTF-8 \
        --no-sync >"$state/initdb.log" 2>&1 || { cat "$state/initdb.log" >&2; exit 1; }
    cat >"$state/data/pg_hba.conf" <<HBA
# Only the test user, only over the loopback address.
host all seprana 127.0.0.1/32 trust
HBA
    for attempt in 1 2 3 4 5 6 7 8; do
        port=$(( 20000 + (RANDOM % 20000) ))
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            continue
        fi
        if as_owner "$bindir/pg_ctl" -D "$state/data" -l "$state/server.log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='' -c fsync=off \
                -c synchronous_commit=off -c full_page_writes=off -c max_connections=60" \
            start >/dev/null; then
            echo "postgresql://seprana@127.0.0.1:$port/postgres" >"$state/url.tmp"
            mv "$state/url.tmp" "$state/url"
            echo "pg-test-server: $(cat "$state/url")"
            exit 0
        fi
    done
    echo "pg-test-server: the server did not start:" >&2
    tail -20 "$state/server.log" >&2 || true
    exit 1
    ;;
stop)
    if [[ -d "$state/data" && -n "$bindir" ]]; then
        as_owner "$bindir/pg_ctl" -D "$state/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac

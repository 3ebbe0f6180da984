#!/usr/bin/env bash
# A private PostgreSQL server for the tests: its own data folder (in the
# temporary folder; STATE records where), the loopback address only, a
# free port, trust authentication for the test user "seprana" alone.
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
    if [[ -f "$state/url" && -f "$state/datadir" ]] \
        && as_owner "$bindir/pg_ctl" -D "$(cat "$state/datadir")/data" status >/dev/null 2>&1; then
        exit 0
    fi
    "$0" stop "$state"
    mkdir -p "$state"
    # The server's own folder is under the temporary folder, where the
    # server's user reaches it whoever runs the tests; STATE only says
    # where it is.
    home=$(mktemp -d "${TMPDIR:-/tmp}/seprana-pg.XXXXXX")
    echo "$home" >"$state/datadir"
    if [[ $(id -u) -eq 0 ]]; then
        chmod 0755 "$home"
        chown postgres: "$home"
    fi
    as_owner "$bindir/initdb" -D "$home/data" -U seprana -A trust -E UTF8 --locale=C.UTF-8 \
        --no-sync >"$state/initdb.log" 2>&1 || { cat "$state/initdb.log" >&2; exit 1; }
    as_owner tee "$home/data/pg_hba.conf" >/dev/null <<HBA
# Only the test user, only over the loopback address.
host all seprana 127.0.0.1/32 trust
HBA
    for attempt in 1 2 3 4 5 6 7 8; do
        port=$(( 20000 + (RANDOM % 20000) ))
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            continue
        fi
        if as_owner "$bindir/pg_ctl" -D "$home/data" -l "$home/server.log" -w -t 60 \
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
    tail -20 "$home/server.log" >&2 || true
    exit 1
    ;;
stop)
    if [[ -f "$state/datadir" ]]; then
        home=$(cat "$state/datadir")
        if [[ -d "$home/data" && -n "$bindir" ]]; then
            as_owner "$bindir/pg_ctl" -D "$home/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
        fi
        case "$home" in
        */seprana-pg.*) rm -rf "$home" ;;
        esac
    fi
    rm -rf "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests: a cluster in a temporary folder,
# reached through a unix socket only, every local user trusted.
#   pg-server.sh start        makes and starts it, prints its connection string
#   pg-server.sh env          prints the export line for KV_PG
#   pg-server.sh stop         stops it and removes its folder
#   pg-server.sh test [PROG]  starts it and runs the unit test programs (those
#                             that open no window), or the ones named, with KV_PG set
# KV_PG_DIR (default /tmp/kv-pg) and KV_PG_PORT (default 5440) place it.
set -euo pipefail

KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_BUILD="${KV_BUILD:-$KV_ROOT/build}"
DIR="${KV_PG_DIR:-/tmp/kv-pg}"
PORT="${KV_PG_PORT:-5440}"
BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"

address() { echo "host=$DIR port=$PORT user=postgres dbname=postgres"; }

# initdb refuses root: the cluster belongs to the postgres user then.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

running() { [ -n "$BIN" ] && as_owner "$BIN/pg_ctl" -D "$DIR/data" status >/dev/null 2>&1; }

start() {
  [ -n "$BIN" ] || { echo "PostgreSQL is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
  if ! running; then
    mkdir -p "$DIR"
    [ "$(id -u)" -eq 0 ] && chown postgres "$DIR"
    if [ ! -f "$DIR/data/PG_VERSION" ]; then
      as_owner "$BIN/initdb" -D "$DIR/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
    fi
    as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/log" -w \
      -o "-k $DIR -p $PORT -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null
  fi
  address
}

stop() {
  if running; then as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null; fi
  rm -rf "$DIR"
}

run_tests() {
  start >/dev/null
  export KV_PG="$(address)"
  local programs=("$@")
  if [ ${#programs[@]} -eq 0 ]; then
    # Window tests stay on SQLite.
    mapfile -t programs < <(find "$KV_BUILD/tests" -type f -perm -u+x -name 'test_*' \
      ! -name '*_ui' ! -name 'test_desktop*' ! -name 'test_platform_ui' | sort)
  fi
  local failed=0 passed=0
  for p in "${programs[@]}"; do
    [ -x "$p" ] || p="$(find "$KV_BUILD/tests" -type f -perm -u+x -name "$p" | head -1)"
    echo "==== $(basename "$p") on the server"
    if "$p"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
  echo "server: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

case "${1:-}" in
  start) start ;;
  env) echo "export KV_PG='$(address)'" ;;
  stop) stop ;;
  test) shift; run_tests "$@" ;;
  *) echo "usage: $0 start | env | stop | test [program...]" >&2; exit 2 ;;
esac

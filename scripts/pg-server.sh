#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests: a cluster in a temporary folder,
# reached through a unix socket only, every local user trusted.
#   pg-server.sh start        makes and starts it, prints its connection string
#   pg-server.sh env          prints the export line for KV_PG
#   pg-server.sh stop         stops it and removes its folder
#   pg-server.sh restart [MODE] restarts it (pg_ctl's mode, immediate by default),
#                             as a server machine's fault would
#   pg-server.sh test [PROG]  starts it and runs the unit test programs (those
#                             that open no window), or the ones named, with KV_PG set
#   pg-server.sh check [ARGS] the server step of ./test.sh: a fresh server, every
#                             test labelled server or server_windows run through
#                             CTest against it but those in the known failures
#                             (tests/server-known-failures.txt), the server
#                             stopped afterwards; ARGS go to CTest
#   pg-server.sh known [PROG] each program's labelled tests on a fresh server with
#                             none left out, and its lines of the known failures
#                             made anew from what failed (every program: the whole list)
# KV_PG_DIR (default /dev/shm/kv-pg where the machine's memory has room for
# it, else /tmp/kv-pg) and KV_PG_PORT (default 5440) place it.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
KNOWN="$KV_ROOT/tests/server-known-failures.txt"
# CTest's own file of tests to leave out, present only during the server run.
CUSTOM="$KV_BUILD/CTestCustom.cmake"
# Each test process makes a database of its own and drops it: thousands of
# files made and unlinked a test, cheaper in memory than on a disk's file
# system. A cluster already there is found where it is.
default_dir() {
  local memory=/dev/shm/kv-pg free
  if [ -d "$memory" ]; then echo "$memory"; return; fi
  if [ -d /tmp/kv-pg ]; then echo /tmp/kv-pg; return; fi
  free="$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')"
  if [ -w /dev/shm ] && [ "${free:-0}" -ge $((3 * 1024 * 1024)) ]; then echo "$memory"; else echo /tmp/kv-pg; fi
}
DIR="${KV_PG_DIR:-$(default_dir)}"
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
      as_owner "$BIN/initdb" -D "$DIR/data" -A trust -U postgres -E UTF8 --locale=C >/dev/null
    fi
    # Each test process holds a session for every file its companies have
    # open, and up to eight pooled ones: with a test per core, 200 ran out.
    as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/log" -w \
      -o "-k $DIR -p $PORT -c listen_addresses='' -c fsync=off -c max_connections=1000" start >/dev/null
  fi
  address
}

stop() {
  if running; then as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null; fi
  rm -rf "$DIR"
}

restart() {
  running || { echo "the server in $DIR is not running" >&2; exit 1; }
  as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/log" -m "${1:-immediate}" -w restart >/dev/null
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

# The tests CTest runs on the server: labelled server: or server_windows:.
SERVER_LABELS='^server(_windows)?:'

# A fresh server for the rest of this script, stopped when it ends.
fresh_server() {
  stop
  trap 'rm -f "$CUSTOM"; stop' EXIT
  start >/dev/null
  export KV_PG="$(address)"
  # A scratch database where the function cases also run through psql.
  "$BIN/psql" -q "$KV_PG" -c 'CREATE DATABASE fncases' >/dev/null
  export KV_FN_PSQL="host=$DIR port=$PORT user=postgres dbname=fncases"
}

# The server step: every labelled test but the known failures.
check() {
  fresh_server
  local n started=$SECONDS status=0
  n="$(python3 "$KV_ROOT/scripts/server-failures.py" ignore "$KNOWN" "$CUSTOM" "$KV_BUILD")"
  echo "==== on the server (the known failures left out: $n tests, tests/server-known-failures.txt)"
  kv_ctest -L "$SERVER_LABELS" "$@" || status=1
  echo "server step: $((SECONDS - started)) s"
  return $status
}

# Each program's labelled tests run on the server with none left out, and its
# lines of the known failures made anew from what failed; without programs
# named, every program's, the list made afresh.
known() {
  fresh_server
  rm -f "$CUSTOM"
  local programs=("$@")
  if [ ${#programs[@]} -eq 0 ]; then
    mapfile -t programs < <(ctest --test-dir "$KV_BUILD" -N -V -L "$SERVER_LABELS" |
      sed -n 's/^ *Labels: *server\(_windows\)\?://p' | sort -u)
    : >"$KNOWN"
  fi
  local p started n
  for p in "${programs[@]}"; do
    started=$SECONDS
    rm -f "$KV_BUILD/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$KV_BUILD" --parallel "$(nproc)" --timeout 300 -L "^server(_windows)?:$p\$" \
      >"$KV_BUILD/Testing/server-$p.log" || true
    n="$(python3 "$KV_ROOT/scripts/server-failures.py" write "$KNOWN" "$KV_BUILD" "$p" "$KV_BUILD/Testing/server-$p.log")"
    echo "$p: $n failing on the server, $(grep -o '[0-9]*% tests passed.*' "$KV_BUILD/Testing/server-$p.log" || true), $((SECONDS - started)) s"
  done
}

case "${1:-}" in
  start) start ;;
  env) echo "export KV_PG='$(address)'" ;;
  stop) stop ;;
  restart) shift; restart "$@" ;;
  test) shift; run_tests "$@" ;;
  check) shift; check "$@" ;;
  known) shift; known "$@" ;;
  *) echo "usage: $0 start | env | stop | restart [mode] | test [program...] | check [ctest args] | known [program...]" >&2; exit 2 ;;
esac

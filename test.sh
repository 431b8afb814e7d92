#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on SQLite files; then
# the programs that open no window (and the window tests marked for it) again
# on a throwaway PostgreSQL server it starts and stops itself
# (KV_SERVER_TESTS=0 leaves that step out). Says how long each part took.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
began=$SECONDS
kv_install_packages
kv_build
echo "build: $((SECONDS - began)) s"
# A runaway test must fail, not take the machine with it.
ulimit -v 8000000
part=$SECONDS
status=0
kv_ctest || status=1
echo "tests on SQLite: $((SECONDS - part)) s"
if [ "${KV_SERVER_TESTS:-1}" != 0 ]; then
  "$KV_ROOT/scripts/pg-server.sh" check || status=1
fi
echo "test.sh: $((SECONDS - began)) s in all"
exit $status

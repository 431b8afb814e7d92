#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on SQLite files; with
# KV_SERVER_TESTS=1, then the programs that open no window (and the window tests
# marked for it) again on a throwaway PostgreSQL server.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kv_install_packages
kv_build
# A runaway test must fail, not take the machine with it.
ulimit -v 8000000
kv_ctest
if [ "${KV_SERVER_TESTS:-0}" = 1 ]; then
  "$KV_ROOT/scripts/pg-server.sh" check
fi

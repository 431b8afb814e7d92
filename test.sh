#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on SQLite files; then
# the programs that open no window (and the window tests marked for it) again
# on a throwaway PostgreSQL server. KV_SERVER_TESTS=0 leaves the server out.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kv_install_packages
kv_build
# A runaway test must fail, not take the machine with it.
ulimit -v 8000000
kv_ctest
if [ "${KV_SERVER_TESTS:-1}" != 0 ]; then
  "$KV_ROOT/scripts/pg-server.sh" check
fi

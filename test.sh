#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kv_install_packages
kv_build
# A runaway test must fail, not take the machine with it.
ulimit -v 8000000
if ! ctest --test-dir "$KV_BUILD" --output-on-failure --parallel "$(nproc)" --timeout 300; then
  # A failing test's output scrolls by among thousands of lines: repeat it last.
  tmp="$KV_BUILD/Testing/Temporary"
  while IFS=: read -r _ name; do
    echo "==== $name"
    awk -v n="$name" '!on && index($0, "Testing: " n) && substr($0, index($0, "Testing: ") + 9) == n { on = 1 }
                      on { print } on && /^<end of output>$/ { exit }' "$tmp/LastTest.log" | tail -60
  done <"$tmp/LastTestsFailed.log"
  exit 1
fi

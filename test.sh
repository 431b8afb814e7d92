#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kv_install_packages
kv_build
# A runaway test must fail, not take the machine with it.
ulimit -v 8000000
ctest --test-dir "$KV_BUILD" --output-on-failure --parallel "$(nproc)" --timeout 300

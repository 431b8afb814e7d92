#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a folder in the
# build tree (or on the folder given with --folder).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
kv_install_packages
# The program alone: ./test.sh builds the tests into the same build.
KV_TARGETS=kestravon kv_build
folder="$KV_BUILD/program"
args=("$@")
for a in "$@"; do
  case "$a" in --folder|--folder=*) folder="" ;; esac
done
if [ -n "$folder" ]; then
  mkdir -p "$folder"
  args=(--folder "$folder" "${args[@]}")
fi
exec "$KV_BUILD/desktop/kestravon" "${args[@]}"

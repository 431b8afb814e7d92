#!/usr/bin/env bash
# Installs the Debian packages the build needs (apt only runs when one is
# missing), then configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail

KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_BUILD="${KV_BUILD:-$KV_ROOT/build}"

KV_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config clang-format python3
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libsodium-dev
  qt6-base-dev libx11-dev libcups2-dev poppler-utils fonts-dejavu-core
  xvfb x11-utils xdotool imagemagick sqlite3 libxlsxwriter-dev libminizip-dev xdg-utils
  postgresql postgresql-contrib libpq-dev
)

kv_install_packages() {
  local missing=()
  for p in "${KV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

kv_build() {
  # Warnings are errors in CI; a tree configured either way keeps its setting,
  # so switching between the two commands never rebuilds everything.
  # The program users start and the tests are one optimised build
  # (KV_BUILD_TYPE=Debug, with its own KV_BUILD, gives a debugging build).
  local flags=(-DCMAKE_BUILD_TYPE="${KV_BUILD_TYPE:-RelWithDebInfo}")
  # CI also builds the benchmarks (without running them), so they keep up with the code.
  [ -n "${CI:-}" ] && flags+=(-DKV_WERROR=ON -DKV_BUILD_BENCH=ON -DKV_BENCH_COMPILE_ONLY=ON)
  cmake -S "$KV_ROOT" -B "$KV_BUILD" -G Ninja "${flags[@]}" "$@" >/dev/null
  # KV_JOBS limits the parallel jobs on a shared machine; KV_TARGETS builds
  # only those targets (the program alone for ./run.sh).
  local targets=()
  [ -n "${KV_TARGETS:-}" ] && targets=(--target ${KV_TARGETS})
  cmake --build "$KV_BUILD" --parallel "${KV_JOBS:-$(nproc)}" "${targets[@]}"
}

# A folder in memory for the tests' temporary folders, where the machine has a
# tmpfs at /dev/shm with room: every test makes a company's files, syncs and
# removes them, which on a disk's file system costs more than the work tested
# (with the tests' TMPDIR given, that is kept). Prints nothing otherwise.
kv_test_tmpdir() {
  [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] || return 0
  local free
  free="$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')"
  [ "${free:-0}" -ge $((3 * 1024 * 1024)) ] || return 0
  mktemp -d /dev/shm/kv-tests.XXXXXX 2>/dev/null || true
}

# Runs CTest over the build with the given arguments (labels, exclusions).
# A failing test's output scrolls by among thousands of lines: it is repeated last.
# One test more than cores: the desktop walk mostly waits on its windows, and
# a test on the server waits on it, which leaves a core idle otherwise.
kv_ctest() {
  local tmpdir status=0 jobs=$(($(nproc) + 1))
  tmpdir="$(kv_test_tmpdir)"
  if [ -n "$tmpdir" ]; then
    TMPDIR="$tmpdir" ctest --test-dir "$KV_BUILD" --output-on-failure --parallel "$jobs" --timeout 300 "$@" ||
      status=1
    rm -rf "$tmpdir"
  else
    ctest --test-dir "$KV_BUILD" --output-on-failure --parallel "$jobs" --timeout 300 "$@" || status=1
  fi
  [ "$status" -eq 0 ] && return 0
  local tmp="$KV_BUILD/Testing/Temporary"
  while IFS=: read -r _ name; do
    echo "==== $name"
    awk -v n="$name" '!on && index($0, "Testing: " n) && substr($0, index($0, "Testing: ") + 9) == n { on = 1 }
                      on { print } on && /^<end of output>$/ { exit }' "$tmp/LastTest.log" | tail -60
  done <"$tmp/LastTestsFailed.log"
  return 1
}

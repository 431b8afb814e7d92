#!/usr/bin/env bash
# Builds the benchmarks optimised, in their own build tree, and runs them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/setup.sh"
kv_install_packages
# GCC 12 warns falsely inside the standard library when optimising, so the
# optimised tree never turns warnings into errors, in CI or not.
KV_BUILD="$root/build-bench" kv_build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON -DKV_WERROR=OFF
"$root/build-bench/bench/kv_bench_db" "$@"
"$root/build-bench/bench/kv_bench_report" "$@"
"$root/build-bench/bench/kv_bench_stock" "$@"
"$root/build-bench/bench/kv_bench_links" "$@"
"$root/build-bench/bench/kv_bench_billwise" "$@"
"$root/build-bench/bench/kv_bench_vouchers" "$@"
"$root/build-bench/bench/kv_bench_sales" "$@"
"$root/build-bench/bench/kv_bench_purchase" "$@"

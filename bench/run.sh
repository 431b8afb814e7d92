#!/usr/bin/env bash
# Builds the benchmarks optimised, in their own build tree, and runs them.
#   bench/run.sh [-j JOBS] [benchmark arguments...]
# -j sets the build's parallel jobs (all cores by default); the rest goes to
# every benchmark program (--benchmark_filter=..., --benchmark_min_time=...).
# KV_BENCH_YEARS lists the year sizes of the save benchmarks (see README.md).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "-j" ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/run.sh [-j JOBS] [arguments]" >&2; exit 2; }
  export KV_JOBS="$2"
  shift 2
fi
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
"$root/build-bench/bench/kv_bench_rules" "$@"
"$root/build-bench/bench/kv_bench_production" "$@"
"$root/build-bench/bench/kv_bench_stores" "$@"
"$root/build-bench/bench/kv_bench_receipts" "$@"
"$root/build-bench/bench/kv_bench_stockmovement" "$@"
"$root/build-bench/bench/kv_bench_openingstock" "$@"
"$root/build-bench/bench/kv_bench_books" "$@"
"$root/build-bench/bench/kv_bench_cashbank" "$@"
"$root/build-bench/bench/kv_bench_final_accounts" "$@"
"$root/build-bench/bench/kv_bench_drilldown" "$@"
"$root/build-bench/bench/kv_bench_stockreports" "$@"
"$root/build-bench/bench/kv_bench_jobwork" "$@"
"$root/build-bench/bench/kv_bench_orders" "$@"
"$root/build-bench/bench/kv_bench_quotations" "$@"
"$root/build-bench/bench/kv_bench_ordersearch" "$@"
"$root/build-bench/bench/kv_bench_pdndocs" "$@"
"$root/build-bench/bench/kv_bench_batch" "$@"
"$root/build-bench/bench/kv_bench_admin" "$@"

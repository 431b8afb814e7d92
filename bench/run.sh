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
KV_BUILD="$root/build-bench" kv_build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON -DKV_WERROR=OFF -DKV_BENCH_COMPILE_ONLY=OFF
# The trial balance's comparison needs ledger and hledger, the benchmarks alone.
KV_PACKAGES=(ledger hledger)
kv_install_packages
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# Each program's results also go to a JSON file, gathered into one table at the end.
results="$root/build-bench/results"
rm -rf "$results"
mkdir -p "$results"
for program in db report stock links billwise vouchers sales purchase rules production stores receipts \
  stockmovement openingstock books registers cashbank final_accounts drilldown stockreports jobwork orders \
  quotations ordersearch pdndocs batch trading pdnreports requirement excise tax taxreg docregisters merge \
  labels recalc admin print voucher_print bill_print quot_print engine; do
  "$root/build-bench/bench/kv_bench_$program" --benchmark_out="$results/$program.json" \
    --benchmark_out_format=json "$@" || echo "kv_bench_$program failed" >&2
done
"$root/bench/ledger-compare.sh"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Program time, floor time (CPU ms an iteration) and their ratio:"
python3 "$root/bench/summary.py" "$results"/*.json

#!/usr/bin/env bash
# The trial balance of the generated company-year beside `ledger bal` and
# `hledger bal` on the same opening balances and vouchers written as a
# journal: times each and checks every account's balance against ours.
# The project ships neither tool; one that is not installed is skipped.
#   bench/ledger-compare.sh   (after bench/run.sh has built build-bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${KV_BENCH_BOOKS:-$root/build-bench/bench/kv_bench_books}"
[ -x "$bin" ] || { echo "no $bin: build the benchmarks first (bench/run.sh)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

KV_BENCH_VOUCHERS="${KV_BENCH_VOUCHERS:-100000}" KV_BENCH_JOURNAL="$work/year.journal" KV_BENCH_BALANCES="$work/ours.tsv" \
  "$bin" --benchmark_filter='BM_TrialBalance'

# account<TAB>amount per line, amounts to two decimals, sorted by account.
normalise() { awk -F'\t' '$1 ~ /^A[0-9]+$/ { printf "%s\t%.2f\n", $1, $2 + 0 }' | sort; }
sort "$work/ours.tsv" | awk -F'\t' '$2 + 0 != 0' | normalise > "$work/ours.sorted"

for tool in ledger hledger; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    continue
  fi
  start=$(date +%s%N)
  case "$tool" in
    ledger) ledger -f "$work/year.journal" bal --flat --no-total \
              --balance-format '%(account)\t%(quantity(scrub(display_total)))\n' > "$work/$tool.out" ;;
    # CSV: the versions Debian ships know no TSV for a balance report.
    hledger) hledger -f "$work/year.journal" bal --flat --no-total -O csv \
               | sed -n 's/^"\([^"]*\)","\([^"]*\)"$/\1\t\2/p' | sed 's/,//g' > "$work/$tool.out" ;;
  esac
  end=$(date +%s%N)
  echo "$tool bal: $(( (end - start) / 1000000 )) ms"
  normalise < "$work/$tool.out" | awk -F'\t' '$2 + 0 != 0' > "$work/$tool.sorted"
  if diff -q "$work/ours.sorted" "$work/$tool.sorted" >/dev/null; then
    echo "$tool: every account's balance equals ours ($(wc -l < "$work/ours.sorted") accounts)"
  else
    echo "$tool: balances differ:" >&2
    diff "$work/ours.sorted" "$work/$tool.sorted" | head -20 >&2
    exit 1
  fi
done

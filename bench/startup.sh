#!/usr/bin/env bash
# Times the desktop program from its start to its first window on a virtual X
# display, and reads its resident memory then. Median of several runs on a
# program folder already prepared by the first.
#   bench/startup.sh [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/setup.sh"
KV_PACKAGES+=(xvfb x11-utils)
kv_install_packages
KV_BUILD="$root/build-bench" kv_build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON
exe="$root/build-bench/desktop/kestravon"
runs="${1:-7}"
folder="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$folder"' EXIT
sleep 1
export DISPLAY="$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

times=() rss=()
for i in $(seq 0 "$runs"); do
  start=$(date +%s%N)
  "$exe" --folder "$folder" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q '"Kestravon 2.3.2"'; do sleep 0.002; done
  end=$(date +%s%N)
  kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  if [ "$i" -eq 0 ]; then
    echo "first start (creates the delivered files): $(( (end - start) / 1000000 )) ms"
    continue
  fi
  times+=($(( (end - start) / 1000000 )))
  rss+=("$kb")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start to first window: median $(median "${times[@]}") ms over $runs runs (${times[*]})"
echo "resident memory then: median $(( $(median "${rss[@]}") / 1024 )) MiB"

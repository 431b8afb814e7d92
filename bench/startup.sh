#!/usr/bin/env bash
# Times the desktop program's start on a virtual X display:
#  - the first start of a fresh program folder, from launch to the question for
#    the super user's password;
#  - starts on a folder as a user has left it (the password given, one company
#    with one year, made by kv_bench_prepare through the program's own windows):
#    the median time to the main window and to the company chooser, and the
#    resident memory once the chooser shows.
# The program reports each window as it shows (KV_BENCH_MARKS=1). Every wait has
# a limit, KV_BENCH_LIMIT seconds (30 by default): a window that does not come
# ends the script with a failure line and the windows on screen, exit status 1.
#   bench/startup.sh [-j JOBS] [--read-only] [runs]
# -j sets the build's parallel jobs (all cores by default).
# --read-only makes the prepared folder read-only before the timed starts, a
# deliberately broken start that must end in that failure line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

want_read_only=0 read_only=0
if [ "${1:-}" = "-j" ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/startup.sh [-j JOBS] [--read-only] [runs]" >&2; exit 2; }
  export KV_JOBS="$2"
  shift 2
fi
if [ "${1:-}" = "--read-only" ]; then
  want_read_only=1
  shift
fi
runs="${1:-7}"
limit="${KV_BENCH_LIMIT:-30}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ && "$limit" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bench/startup.sh [-j JOBS] [--read-only] [runs]   (KV_BENCH_LIMIT: seconds per wait)" >&2
  exit 2
fi

source "$root/scripts/setup.sh"
KV_PACKAGES+=(xvfb x11-utils)
kv_install_packages
KV_BUILD="$root/build-bench" kv_build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON
exe="$root/build-bench/desktop/kestravon"
prepare="$root/build-bench/bench/kv_bench_prepare"

work="$(mktemp -d)"
folder="$work/program"
log="$work/program.log"
mkdir "$folder" "$work/tmp"
pid="" xvfb=""
cleanup() {
  [ -z "$pid" ] || { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
deadline=$((${EPOCHREALTIME/./} + limit * 1000000))
until [ -s "$work/display" ]; do
  if [ "${EPOCHREALTIME/./}" -ge "$deadline" ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "startup.sh: FAILED: the virtual display did not start within $limit s" >&2
    exit 1
  fi
  sleep 0.01
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# The program's private work files go where the clean-up finds them.
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Permission bits do not bind root: a read-only folder is then a read-only
# mount of it, in a mount namespace of the program's own.
run_program() {
  if [ "$read_only" -eq 1 ] && [ "$(id -u)" -eq 0 ]; then
    KV_BENCH_MARKS=1 unshare --mount sh -c \
      'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" "$1" || exit 97; exec "$0" --folder "$1"' \
      "$exe" "$folder" >"$log" 2>&1 &
  else
    KV_BENCH_MARKS=1 "$exe" --folder "$folder" >"$log" 2>&1 &
  fi
  pid=$!
}

stop_program() {
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

ended() {
  local stat=""
  { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || return 0
  [[ "$stat" == *") Z "* ]]
}

on_screen() {
  xwininfo -root -tree 2>/dev/null | grep -o '^ *0x[0-9a-f]* "[^"]*"' | sed 's/^ *0x[0-9a-f]* //' |
    sort -u | paste -sd, - | sed 's/,/, /g' || true
}

fail() {
  local why="$1" screen shown other rc=""
  screen="$(on_screen)"
  shown="$(sed -n 's/^window shown: //p' "$log" | paste -sd, - | sed 's/,/, /g' || true)"
  other="$(grep -v '^window shown: ' "$log" | tail -n 5 || true)"
  if ended; then
    wait "$pid" 2>/dev/null && rc=0 || rc=$?
    pid=""
  fi
  echo "startup.sh: FAILED: $why${rc:+ (the program ended, exit status $rc)}" >&2
  echo "  on screen: ${screen:-no named window}" >&2
  echo "  the program showed: ${shown:-no window}" >&2
  [ -z "$other" ] || sed 's/^/  the program said: /' <<<"$other" >&2
  exit 1
}

# Waits until the program has shown a window of each caption pattern (extended
# regular expressions), and sets at[pattern] to the milliseconds from start
# (microseconds since the epoch).
declare -A at
await() {
  local what="$1" start="$2" p now
  shift 2
  local pending=("$@")
  local deadline=$((start + limit * 1000000))
  while :; do
    now=${EPOCHREALTIME/./}
    local rest=()
    for p in "${pending[@]}"; do
      if grep -qE "^window shown: ($p)\$" "$log"; then
        at[$p]=$(((now - start) / 1000))
      else
        rest+=("$p")
      fi
    done
    pending=("${rest[@]}")
    [ ${#pending[@]} -eq 0 ] && return 0
    ended && fail "$what did not show"
    [ "$now" -ge "$deadline" ] && fail "$what did not show within $limit s"
    sleep 0.002
  done
}

main_window='Kestravon [0-9.]+'
chooser='Select Company'
password='Super User Password'

start=${EPOCHREALTIME/./}
run_program
await "the question for the super user's password" "$start" "$password"
first=${at[$password]}
stop_program

if ! timeout "$limit" "$prepare" "$folder"; then
  echo "startup.sh: FAILED: the program folder could not be prepared within $limit s" >&2
  exit 1
fi
if [ "$want_read_only" -eq 1 ]; then
  read_only=1
  chmod -R a-w "$folder"
  echo "the program folder is read-only: the start must fail"
fi

to_main=() to_chooser=() rss=()
for _ in $(seq "$runs"); do
  start=${EPOCHREALTIME/./}
  run_program
  await "the main window and the company chooser" "$start" "$main_window" "$chooser"
  kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  stop_program
  to_main+=("${at[$main_window]}")
  to_chooser+=("${at[$chooser]}")
  rss+=("$kb")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "first start to the super user's password question: $first ms"
echo "start to main window: median $(median "${to_main[@]}") ms over $runs runs (${to_main[*]})"
echo "start to the company chooser: median $(median "${to_chooser[@]}") ms (${to_chooser[*]})"
echo "resident memory with the chooser shown: median $(($(median "${rss[@]}") / 1024)) MiB"

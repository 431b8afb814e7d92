#!/usr/bin/env bash
# Walks the desktop program with the keyboard only on a virtual X display with
# no window manager: a first start (the super user's password, then the company
# form in front of the main window), then a second start (the chooser inside
# the main window, a year opened with the arrows, a login), a sales bill's
# typed date and access keys, and the product window by keys alone (groups,
# the sub-group dialog keeping its keys, a typed classification). Fails when a window
# is missing, behind another or without the keys; leaves screenshots in
# build/x11-walk/, and with --docs also the ones the README shows in docs/.
#   scripts/x11-walk.sh [--docs] [--exe PROGRAM]
# With --exe (as the test run calls it) nothing is installed or built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
docs=""
exe=""
while [ $# -gt 0 ]; do
  case "$1" in
    --docs) docs=1 ;;
    --exe) exe="$2"; shift ;;
    *) echo "x11-walk: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
source "$root/scripts/setup.sh"
if [ -z "$exe" ]; then
  kv_install_packages
  kv_build
  exe="$KV_BUILD/desktop/kestravon"
fi
out="$(dirname "$exe")/../x11-walk"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
folder="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
sleep 1
export DISPLAY="$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() {
  echo "x11-walk: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}
# The program's shown top-level windows by title, the one in front first.
windows() {
  xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "\([^"]*\)": ("kestravon" "kestravon").*/\1 \2/p' |
    while read -r id name; do
      xwininfo -id "$id" 2>/dev/null | grep "Map State: IsViewable" >/dev/null && echo "$name"
    done
}
shown() { windows | grep -xF "$1" >/dev/null; }
wait_for() {
  for _ in $(seq 200); do
    shown "$1" && return 0
    sleep 0.05
  done
  fail "no window \"$1\" (shown: $(windows | paste -sd, -))"
}
wait_gone() {
  for _ in $(seq 200); do
    shown "$1" || return 0
    sleep 0.05
  done
  fail "the window \"$1\" stays"
}
# A box in front of the main window: its title.
wait_box() {
  local front
  for _ in $(seq 200); do
    front="$(windows | sed -n 1p)"
    [ -n "$front" ] && [ "$front" != "Kestravon 2.3.2" ] && echo "$front" && return 0
    sleep 0.05
  done
  fail "no box in front of the main window"
}
# The window in front and the one with the keys.
expect_front() {
  sleep 0.3
  local front focus
  front="$(windows | sed -n 1p)"
  focus="$(xdotool getwindowfocus getwindowname 2>/dev/null || true)"
  [ "$front" = "$1" ] || fail "in front: \"$front\", not \"$1\""
  [ "$focus" = "$1" ] || fail "the keys go to \"$focus\", not \"$1\""
}
shot() {
  sleep 0.3
  import -window root -crop 1024x720+0+0 +repage "$out/$1.png"
}
keys() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 60 "$1"; }
start() {
  "$exe" --folder "$folder" >"$out/program.log" 2>&1 &
  pid=$!
}
quit() {
  keys ctrl+q
  wait_for "Confirmation question."
  keys Return
  wait "$pid" || fail "the program ended with an error"
  pid=""
}

echo "first start"
start
wait_for "Super User Password"
expect_front "Super User Password"
type_text 'Owner#1'
keys Tab
type_text 'Owner#1'
keys Return
wait_for "Company Information"
expect_front "Company Information"
shown "Kestravon 2.3.2" || fail "no main window behind the company form"
shot company-form-on-top
type_text 'Shree Metals'
keys alt+s
wait_gone "Company Information"
[ -f "$folder/T11.sdb" ] || fail "the company's year file was not made"
quit

echo "second start"
start
wait_for "Kestravon 2.3.2"
expect_front "Kestravon 2.3.2"
shown "Select Company" && fail "the chooser is a window of its own, not inside the main window"
keys Down Right Down
shot main-window-with-chooser
keys Return Return
sleep 0.5
shot login
type_text 'wq'
keys Return
type_text 'Owner#1'
keys Return Return
wait_for "Login success."
expect_front "Login success."
keys Return
wait_gone "Login success."
expect_front "Kestravon 2.3.2"
shot main-window
quit

echo "sales bill"
start
wait_for "Kestravon 2.3.2"
keys Down Right Down
keys Return Return
sleep 0.5
type_text 'wq'
keys Return
type_text 'Owner#1'
keys Return Return
wait_for "Login success."
keys Return
wait_gone "Login success."
# Entries, Sales Entries, Sales Invoice Labour Charges, by the keys alone.
keys alt+e Right l
sleep 1
# The bill's own access keys: Alt+N asks for a new bill.
keys alt+n
box="$(wait_box)"
expect_front "$box"
keys Return
wait_gone "$box"
type_text '10-12-2026'
keys Tab
shot sales-bill-typed-date
# Cancel (Alt+C) drops the bill without a question; Close (Alt+L) asks, and No keeps the window.
keys alt+c
sleep 0.5
keys alt+l
box="$(wait_box)"
expect_front "$box"
keys n
wait_gone "$box"
shown "Kestravon 2.3.2" || fail "the main window went with the bill"
quit

echo "product window"
start
wait_for "Kestravon 2.3.2"
keys Down Right Down
keys Return Return
sleep 0.5
type_text 'wq'
keys Return
type_text 'Owner#1'
keys Return Return
wait_for "Login success."
keys Return
wait_gone "Login success."
# One value of the company's master file.
master() { sqlite3 "$(ls "$folder"/M*.sdb | head -1)" "$1"; }
# Administration, Masters, Product Master; the hub's own access keys from there on.
keys alt+d m p
sleep 1.5
keys alt+m
wait_for "Add/Edit Main Group Master"
expect_front "Add/Edit Main Group Master"
keys Tab
type_text 'Metals'
keys alt+s
wait_gone "Add/Edit Main Group Master"
# The new main group is chosen in the tree by the arrows; Alt+S is the hub's Add Sub.
keys Down Down
sleep 0.3
keys alt+s
wait_for "Add/Edit Product Group Master"
expect_front "Add/Edit Product Group Master"
# The dialog keeps the keys: its own Alt+S refuses the empty name.
keys alt+s
box="$(wait_box)"
[ "$box" = "Validation message" ] || fail "Alt+S in the sub-group dialog gave \"$box\""
keys Return
wait_gone "Validation message"
# The refusal put the keys in the name box.
type_text 'Rods'
keys alt+s
wait_gone "Add/Edit Product Group Master"
[ "$(master "select PrdGrpName from PrdGrpMst")" = "Rods" ] || fail "the sub group was not saved"
keys Down
sleep 0.3
keys alt+a
wait_for "Add/Edit Product Add Master"
expect_front "Add/Edit Product Add Master"
# A typed classification is taken as typed: the question to add it, Yes, and it is stored.
keys Tab Tab
type_text 'Bar'
keys Tab
wait_box >/dev/null
keys Return
sleep 0.5
[ "$(master "select PrdName1 from PrdMst1")" = "Bar" ] || fail "the typed classification was not taken"
shot product-window-typed
keys alt+c
wait_gone "Add/Edit Product Add Master"
quit

if [ -n "$docs" ]; then
  cp "$out/main-window.png" "$out/main-window-with-chooser.png" "$out/company-form-on-top.png" \
    "$out/sales-bill-typed-date.png" "$root/docs/"
fi
echo "x11-walk: passed; screenshots in $out"

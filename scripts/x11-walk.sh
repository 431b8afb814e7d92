#!/usr/bin/env bash
# Walks the desktop program with the keyboard only on a virtual X display with
# no window manager: a first start (the super user's password, then the company
# form in front of the main window), then a second start (the chooser inside
# the main window, a year opened with the arrows, a login), a sales bill's
# typed date and access keys, and the product window by keys alone (groups,
# the sub-group dialog keeping its keys, a typed classification) after the unit
# master, and the product saved; then a 50-line bill keyed, checked at line 50
# (the current line and its editor inside the grid's rows), saved with its
# typed date, found by its number, Alt+R, Alt+D and Alt+E, one line edited and
# saved; the entry form for purchase bills chosen, a bank account, a purchase
# invoice whose edited quantity carries its duty and net, and a trading bill tied
# to it printed to a PDF; a payment by cheque, the day book on the screen in front
# of its option window, the production receipt past its load-time notice with the
# keys still the program's, a backup into a folder typed in the Browse dialog past
# that dialog's own box; an excess of stock, a sales order and the labour bill
# built from it by Load from Link (Alt+K), the bill's preview, and Ctrl+F4 and
# Ctrl+F6 among the child windows. Where the keys are is read from the program's
# focus file (written whole and renamed into place, so never read half written),
# never counted; the main window takes the screen and every window that takes
# the keys is checked to lie wholly on it. Fails when a window is
# missing, behind another, off the screen or without the keys;
# leaves screenshots in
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
# Where the walk's backup goes: a folder in it is typed into the backup window's Browse dialog.
backups="$(mktemp -d)"
mkdir "$backups/monday"
# The program writes where the keys are to this file (the form, the control, its
# rectangle and, in a grid, the cell), so the walk checks focus instead of counting keys.
export KV_FOCUS_FILE="$(mktemp)"
# The server picks a free display itself: walks run side by side on one machine.
displayfile="$(mktemp)"
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$folder" "$backups" "$displayfile" "$KV_FOCUS_FILE"
}
trap cleanup EXIT
screen_w=1280
screen_h=800
# A server that names its display but takes no connections (seen under load, with
# other walks starting beside it) is replaced by a new one.
display=""
for _ in 1 2 3; do
  : >"$displayfile"
  # -noreset: the server would reset each time its last client leaves (between
  # the program's two starts, after every xwininfo), refusing connections meanwhile.
  Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.05
  done
  if [ -s "$displayfile" ]; then
    candidate=":$(head -1 "$displayfile")"
    for _ in $(seq 50); do
      xwininfo -root -display "$candidate" >/dev/null 2>&1 && display="$candidate" && break
      sleep 0.1
    done
  fi
  [ -n "$display" ] && break
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
done
[ -n "$display" ] || { echo "x11-walk: no virtual display takes connections" >&2; exit 1; }
sleep 0.5
export DISPLAY="$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The tries of a wait for the program: generous, since the walk runs beside the
# whole test suite and a loaded machine answers late.
waits() { seq $(($1 * 3)); }
fail() {
  echo "x11-walk: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}
# The program's shown top-level windows by title, the one in front first; an open
# list (a window of its own, not managed) is no window of the program's.
windows() {
  xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "\([^"]*\)": ("kestravon" "kestravon").*/\1 \2/p' |
    while read -r id name; do
      xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" &&
        ! xwininfo -id "$id" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$name"
    done
}
shown() { windows | grep -xF "$1" >/dev/null; }
wait_for() {
  for _ in $(waits 200); do
    shown "$1" && return 0
    sleep 0.05
  done
  fail "no window \"$1\" (shown: $(windows | paste -sd, -))"
}
wait_gone() {
  for _ in $(waits 200); do
    shown "$1" || return 0
    sleep 0.05
  done
  fail "the window \"$1\" stays"
}
# A box in front of the main window: its title.
wait_box() {
  local front
  for _ in $(waits 200); do
    front="$(windows | sed -n 1p)"
    [ -n "$front" ] && [ "$front" != "Kestravon 2.3.2" ] && echo "$front" && return 0
    sleep 0.05
  done
  fail "no box in front of the main window"
}
# A box in front of a window of the program other than the main window: its title.
wait_box_over() {
  local front
  for _ in $(waits 200); do
    front="$(windows | sed -n 1p)"
    [ -n "$front" ] && [ "$front" != "Kestravon 2.3.2" ] && [ "$front" != "$1" ] && echo "$front" && return 0
    sleep 0.05
  done
  fail "no box in front of \"$1\""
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
# Waits until the X server gives the keys to the window: a program just started
# has placed its focus before the server has made its window the focus.
wait_keys() {
  for _ in $(waits 100); do
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the keys never went to \"$1\""
}
# Where the keys are: the control, and in a grid its row and column.
focus() { cat "$KV_FOCUS_FILE" 2>/dev/null; }
at() { awk '{ if ($7 == "cell") print $2, $8, $9; else print $2 }' "$KV_FOCUS_FILE" 2>/dev/null; }
# The form with the keys.
form_is() {
  for _ in $(waits 100); do
    [ "$(awk '{ print $1 }' "$KV_FOCUS_FILE" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the keys are in \"$(focus)\", not in the window $1"
}
# Whether the rectangle "X Y W H" lies inside the second one.
inside() {
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  [ -n "$ax" ] && [ -n "$bx" ] && [ "$ax" -ge "$bx" ] && [ "$ay" -ge "$by" ] &&
    [ $((ax + aw)) -le $((bx + bw)) ] && [ $((ay + ah)) -le $((by + bh)) ]
}
# The window with the keys lies wholly on the screen (its frame from the focus file).
on_screen() {
  local frame
  frame="$(awk '{ for (i = 1; i + 4 <= NF; i++) if ($i == "window") print $(i + 1), $(i + 2), $(i + 3), $(i + 4) }' \
    "$KV_FOCUS_FILE" 2>/dev/null)"
  inside "$frame" "0 0 $screen_w $screen_h" || fail "${1:-the window with the keys} is not wholly on the screen ($(focus))"
}
# The grid's current cell lies inside the grid's visible rows; their rectangle is
# kept for the editor that opens over the cell.
view=""
cell_in_view() {
  local line kind cell
  line="$(focus)"
  read -r _ _ _ _ _ _ kind _ _ cell <<<"$line"
  [ "$kind" = cell ] || fail "$1: the keys are not in a grid ($line)"
  view="$(awk '{ for (i = 1; i + 4 <= NF; i++) if ($i == "view") print $(i + 1), $(i + 2), $(i + 3), $(i + 4) }' <<<"$line")"
  inside "$(cut -d' ' -f1-4 <<<"$cell")" "$view" || fail "$1: outside the grid's rows ($line)"
}
# The editor with the keys stands over the grid's visible rows: its middle lies in them.
editor_in_view() {
  local x y w h line
  line="$(focus)"
  read -r _ _ x y w h _ <<<"$line"
  inside "$((x + w / 2)) $((y + h / 2)) 0 0" "$view" || fail "$1: outside the grid's rows ($line, rows $view)"
}
focus_is() {
  for _ in $(waits 60); do
    [ "$(at)" = "$*" ] && return 0
    sleep 0.05
  done
  fail "the keys are at \"$(focus)\", not at $*"
}
# Presses a key and waits a while for the program to write where it moved the keys:
# a loaded machine answers late, and a key pressed again meanwhile would overshoot.
press_once() {
  local before
  before="$(focus)"
  xdotool key "$1"
  for _ in $(waits 10); do
    [ "$(focus)" != "$before" ] && return 0
    sleep 0.05
  done
}
# Presses a key (Tab unless given) until the keys reach a control or a grid cell.
move_to() {
  local key="$1"
  shift
  for _ in $(seq 40); do
    for _ in 1 2 3 4 5; do
      [ "$(at)" = "$*" ] && return 0
      sleep 0.05
    done
    press_once "$key"
  done
  fail "$key never reached $* (at \"$(focus)\")"
}
tab_to() { move_to Tab "$@"; }
# Presses a key until the keys reach the control, in a grid at any cell.
into() {
  for _ in $(seq 40); do
    for _ in 1 2 3 4 5; do
      [ "$(awk '{ print $2 }' "$KV_FOCUS_FILE" 2>/dev/null)" = "$2" ] && return 0
      sleep 0.05
    done
    press_once "$1"
  done
  fail "$1 never reached $2 (at \"$(focus)\")"
}
shot() {
  sleep 0.3
  import -window root "$out/$1.png"
}
keys() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 60 "$1"; }
start() {
  : >"$KV_FOCUS_FILE"
  "$exe" --folder "$folder" >"$out/program.log" 2>&1 &
  pid=$!
}
# From the chooser (first company, first year) to the login window.
open_year() {
  wait_for "Kestravon 2.3.2"
  focus_is TvwNewOld
  wait_keys "Kestravon 2.3.2"
  keys Right Down
  move_to Return txtUserName
}
# From the chooser to the main window with the keys.
login() {
  open_year
  type_text 'wq'
  move_to Return txtPassword
  type_text 'Owner#1'
  move_to Return cmdOK
  keys Return
  wait_for "Login success."
  keys Return
  wait_gone "Login success."
}
quit() {
  keys ctrl+q
  wait_for "Confirmation question."
  keys Return
  wait "$pid" || fail "the program ended with an error"
  pid=""
}
# One value of the company's master file, of its year file.
master() { sqlite3 "$(ls "$folder"/M*.sdb | head -1)" "$1"; }
trn() { sqlite3 "$folder/T11.sdb" "$1"; }
# Polls a year-file query until it gives the expected value.
wait_trn() {
  for _ in $(waits 100); do
    [ "$(trn "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3 (\"$1\" gives \"$(trn "$1")\", not \"$2\")"
}
# The question of a new document answered Yes.
answer_new() {
  local box
  box="$(wait_box)"
  keys Return
  wait_gone "$box"
}

echo "first start"
start
wait_for "Super User Password"
expect_front "Super User Password"
focus_is txtPassword
on_screen "the password window"
type_text 'Owner#1'
tab_to txtConfirm
type_text 'Owner#1'
keys Return
wait_for "Company Information"
expect_front "Company Information"
focus_is txtName
on_screen "the company form"
shown "Kestravon 2.3.2" || fail "no main window behind the company form"
shot company-form-on-top
type_text 'Shree Metals'
keys alt+s
wait_gone "Company Information"
[ -f "$folder/T11.sdb" ] || fail "the company's year file was not made"
quit

echo "second start, a sales bill's keys, the product window"
start
wait_for "Kestravon 2.3.2"
expect_front "Kestravon 2.3.2"
read -r mw mh <<<"$(xwininfo -name "Kestravon 2.3.2" | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd' ')"
[ "$mw" -eq "$screen_w" ] && [ "$mh" -eq "$screen_h" ] || fail "the main window takes ${mw}x${mh}, not the screen"
shown "Select Company" && fail "the chooser is a window of its own, not inside the main window"
focus_is TvwNewOld
# The company shown selected is: Right opens its years at once.
keys Right Down
shot main-window-with-chooser
move_to Return txtUserName
shot login
type_text 'wq'
move_to Return txtPassword
type_text 'Owner#1'
move_to Return cmdOK
keys Return
wait_for "Login success."
expect_front "Login success."
keys Return
wait_gone "Login success."
expect_front "Kestravon 2.3.2"
shot main-window
# Entries, Sales Entries, Sales Invoice Labour Charges, by the keys alone.
keys alt+e Right l
form_is frmSales165
on_screen "the sales bill"
# The bill's own access keys: Alt+N asks for a new bill.
keys alt+n
box="$(wait_box)"
expect_front "$box"
keys Return
wait_gone "$box"
focus_is dtpDate
type_text '10-12-2026'
keys Tab
shot sales-bill-typed-date
# Cancel (Alt+C) drops the bill without a question; Close (Alt+L) asks, and No keeps the window.
keys alt+c
focus_is TxtDocPrefix
keys alt+l
box="$(wait_box)"
expect_front "$box"
keys n
wait_gone "$box"
shown "Kestravon 2.3.2" || fail "the main window went with the bill"
# A fresh company has no units: Administration, Masters, Unit Of Measurement Master (no
# access key, so the arrows), past the empty-list notice, New, the two names and Save.
keys alt+d m Down Down Down Down Down Down Down Return
box="$(wait_box)"
keys Return
wait_gone "$box"
keys alt+n
wait_for "Add/Edit Unit Entry"
expect_front "Add/Edit Unit Entry"
on_screen "the unit entry"
type_text 'Pieces'
keys Tab
type_text 'Pcs'
keys alt+s
wait_for "Kestravon"
keys Return
wait_gone "Add/Edit Unit Entry"
[ "$(master "select UnitName || '/' || UnitsName from UnitMst")" = "Pieces/Pcs" ] || fail "the unit was not saved"
keys alt+c
# Administration, Masters, Product Master; the hub's own access keys from there on.
keys alt+d m p
form_is FrmProductMaster
on_screen "the product master"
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
on_screen "the product entry"
# A typed classification is taken as typed: the question to add it, Yes, and it is stored.
tab_to cmbPrd1
type_text 'Bar'
keys Tab
box="$(wait_box_over "Add/Edit Product Add Master")"
keys Return
for _ in $(waits 40); do [ "$(master "select PrdName1 from PrdMst1")" = "Bar" ] && break; sleep 0.05; done
[ "$(master "select PrdName1 from PrdMst1")" = "Bar" ] || fail "the typed classification was not taken"
shot product-window-typed
# On to the unit (the only one is chosen already) and Save: the window stays for the next product.
tab_to CboUnit
keys Down
keys alt+s
for _ in $(waits 40); do [ -n "$(master "select PrdCode from PrdMst")" ] && break; sleep 0.05; done
[ "$(master "select PrdName || '/' || PrdCode || '/' || PrdUnit1Id from PrdMst")" = "Bar/0101001/1" ] ||
  fail "the product was not saved"
keys alt+c
wait_gone "Add/Edit Product Add Master"
quit

echo "fifty-line bill"
start
login
keys alt+e Right l
form_is frmSales165
keys alt+n
answer_new
focus_is dtpDate
type_text '10-12-2026'
tab_to TxtParty
type_text 'CASH'
keys Tab
# Enter walks the rest of the header and goes into the grid at line 1, column 1.
move_to Return Fg 1 1
type_text '0101001'
keys Return
for _ in $(seq 2 49); do
  xdotool key --delay 30 Down Home
  xdotool type --delay 20 '0101001'
  xdotool key Return
done
xdotool key --delay 30 Down Home
# Line 50, its code cell and then its editor, inside the grid's visible rows.
focus_is Fg 50 1
cell_in_view "line 50"
xdotool type --delay 20 '0101001'
for _ in $(waits 40); do
  a="$(at)"
  [ -n "$a" ] && [ "$a" != "Fg 50 1" ] && break
  sleep 0.05
done
editor_in_view "line 50's editor"
import -window root "$out/line-50-editor.png"
keys Return
for _ in $(waits 40); do [ "$(awk '{ print $2, $8 }' "$KV_FOCUS_FILE")" = "Fg 50" ] && break; sleep 0.05; done
cell_in_view "line 50"
shot fifty-line-bill
keys alt+s
wait_trn "select count(*) from SPDet" 50 "the bill was not saved whole"
[ "$(trn "select DocNo || ' ' || DocDate from SP")" = "1 2026-12-10" ] || fail "the typed date was not stored as 10-12-2026"
# Cancel, then the bill by its number.
keys alt+c
focus_is TxtDocPrefix
tab_to txtDocNo
type_text '1'
keys Return
for _ in $(waits 60); do [ "$(at)" != txtDocNo ] && break; sleep 0.05; done
# Alt+R searches, and the found bill is the one shown.
keys alt+r
wait_for "Search for Document"
expect_front "Search for Document"
on_screen "the document search"
# Esc presses the search's Cancel.
keys Escape
wait_gone "Search for Document"
# Alt+D asks the edit/delete password; a wrong one keeps the bill.
keys alt+d
wait_for "Edit / Delete Passward"
type_text 'x'
keys Return Return
wait_for "Pass ward not correct."
keys Return
wait_gone "Pass ward not correct."
[ "$(trn "select count(*) from SP")" = "1" ] || fail "Alt+D with a wrong password deleted the bill"
# Alt+E edits (the new company's edit/delete password is blank); the header by Tab into the
# grid, which takes the line at its name, then line 1's quantity becomes 2.
keys alt+e
wait_for "Edit / Delete Passward"
keys Return Return
wait_gone "Edit / Delete Passward"
into Tab Fg
move_to Return Fg 1 5
type_text '2'
keys Return
keys alt+s
wait_trn "select Qty from SPDet where SrNo = 1" 2.0 "the edited line was not saved"
[ "$(trn "select count(*) || ' ' || sum(Qty) from SPDet")" = "50 51.0" ] || fail "the edit changed other lines"
shot fifty-line-bill-edited
quit

echo "purchase invoice and trading bill"
start
login
# The entry form for Purchase Bill: the plain list takes the typed words as one prefix.
keys alt+d s e
focus_is lstFrmSet
type_text 'purchase b'
tab_to cboFrmSet
keys Down
keys alt+s
box="$(wait_box)"
keys Return
wait_gone "$box"
keys alt+c
# A bank account by keys: the group list takes "bank" typed.
keys alt+d m a
form_is frmActMst
keys alt+n
focus_is txtActName
type_text 'State Bank'
keys Tab
type_text 'SBI'
keys Tab
focus_is cmbGrp
type_text 'bank'
keys alt+s
focus_is CmdNew
[ "$(master "select ActUsrCode1 || '/' || ActGrpId from ActMst where ActName = 'State Bank'")" = "SBI/3" ] ||
  fail "the bank account was not saved"
keys alt+c
# A purchase invoice: a line of 10 at 100 with 16 % duty, then its quantity made 20;
# duty, amount and net follow before the save.
keys alt+e Down Right p
form_is frmPur170EX
on_screen "the purchase invoice"
keys alt+n
box="$(wait_box)"
keys Return
wait_gone "$box"
tab_to TxtParty
type_text 'CASH'
tab_to cmbPurAct
keys Down
tab_to "Fg 1 1"
type_text '0101001'
keys Return
move_to Return Fg 1 5
type_text '10'
keys Return
move_to Return Fg 1 7
type_text '100'
keys Return
move_to Return Fg 1 14
type_text '16'
keys Return
move_to Left Fg 1 5
type_text '20'
keys Return
shot purchase-quantity-edited
keys alt+s
pur_lines="from SP s join SPDet d on d.SPId = s.SPId where s.DocId = 170"
wait_trn "select count(*) $pur_lines" 1 "the purchase invoice was not saved"
[ "$(trn "select d.Qty || ' ' || d.EDVal $pur_lines")" = "20.0 320.0" ] || fail "the edited line's duty did not follow its quantity"
[ "$(trn "select DocAmt from File1 where DocId = 170")" = "2320.0" ] || fail "the invoice's net did not follow its quantity"
# The first Tab after the save goes on from where the save left the keys.
focus_is TxtDocPrefix
keys Tab
focus_is txtDocNo
keys alt+l
box="$(wait_box)"
keys y
wait_gone "$box"
# A trading bill tied to that purchase line, printed to a PDF.
keys alt+e Right l
form_is frmSales165
keys alt+n
box="$(wait_box)"
keys Return
wait_gone "$box"
tab_to TxtParty
type_text 'CASH'
tab_to chkTradingBill
keys space
tab_to cmdSelPurBill
keys space
wait_for "Select Purchase Bill"
keys alt+o
wait_gone "Select Purchase Bill"
tab_to Fg 1 1
type_text '0101001'
keys Return
keys alt+s
wait_trn "select count(*) from SP where Ext2 = 1" 1 "the trading bill was not saved"
[ "$(trn "select d.RgEntNo || ' ' || d.EDVal from SP s join SPDet d on d.SPId = s.SPId where s.Ext2 = 1")" = \
  "$(trn "select SPId from SP where DocId = 170") 16.0" ] ||
  fail "the trading bill did not take the purchase line's duty"
no="$(trn "select DocNo from SP where Ext2 = 1")"
# Print goes to the trading bill's own window; its file option writes a PDF.
keys alt+p
wait_for "Sales Bill/Invoice"
keys alt+f
tab_to txtFileName
type_text 'trading-bill.pdf'
keys alt+o
for _ in $(waits 100); do
  [ -s "$folder/trading-bill.pdf" ] && break
  sleep 0.1
done
pdftotext -layout "$folder/trading-bill.pdf" "$out/trading-bill.txt" || fail "no trading bill PDF"
grep -q "Bill No. $no " "$out/trading-bill.txt" && grep -q "To : Cash" "$out/trading-bill.txt" ||
  fail "the trading bill PDF lacks the bill's number or party"
keys alt+c
wait_gone "Sales Bill/Invoice"
quit

echo "payment by cheque"
start
login
# Entries, Accounts Entries, Payment Voucher: the bank, its cheque, one line.
keys alt+e Down Down Down Right Down Return
form_is frmPayVchrWP
on_screen "the payment voucher"
keys alt+n
box="$(wait_box)"
keys Return
wait_gone "$box"
tab_to txtActCode
type_text 'SBI'
keys Return
focus_is cmbActName
keys Return
focus_is txtChqNo
type_text '445566'
keys Return
focus_is dtpCheque
keys Return
focus_is Fg 1 1
type_text 'ROUND'
keys Return
move_to Return Fg 1 4
type_text '75'
keys Return
shot payment-by-cheque
keys alt+s
box="$(wait_box)"
keys Return
wait_gone "$box"
[ "$(trn "select ChqNo || ' ' || DocAmt || ' ' || ActId from File1 where DocId = 68")" = \
  "445566 75.0 $(master "select ActId from ActMst where ActName = 'State Bank'")" ] ||
  fail "the payment was not saved with its bank and cheque"
quit

echo "the day book on the screen"
start
login
# The day book on the screen: Reports, Accounts Reports, Day Book, Alt+O. The report
# comes to the front with the keys and stays there, wholly on the screen; its option
# window keeps its own size behind it.
keys alt+r Up Up Up Up Right Down Down Down Return
form_is frmDayBookRpt
keys alt+o
form_is ReportPreview
sleep 0.5
[ "$(awk '{ print $1 }' "$KV_FOCUS_FILE")" = ReportPreview ] || fail "the day book went behind \"$(focus)\""
on_screen "the day book"
shot day-book
keys ctrl+F4
form_is frmDayBookRpt
on_screen "the day book's options"
read -r _ _ ow _ <<<"$(awk '{ for (i = 1; i + 4 <= NF; i++) if ($i == "window") print $(i + 1), $(i + 2), $(i + 3), $(i + 4) }' \
  "$KV_FOCUS_FILE")"
[ "$ow" -lt "$screen_w" ] || fail "the day book's options were stretched over the area ($(focus))"
keys ctrl+F4
# Entries, Inventory, Recieve From Production: its load-time notice closed, the keys are
# the program's again, and the window, as wide as the area, lies wholly in it.
keys alt+e i Down Down Down Down Down Down Down Down Down Down Return
box="$(wait_box)"
keys Return
wait_gone "$box"
expect_front "Kestravon 2.3.2"
form_is frmIsuRecPdn
on_screen "the production receipt"
shot production-receipt
keys ctrl+F4
# Utilities, Backup Data, Browse: a folder that is not there is refused by the folder
# dialog's own box, which gives the dialog back the keys; the folder typed next in its
# "Directory:" line is the one the backup is written into, not the folder listed.
keys alt+u b
form_is frmBackUp
type_text "$backups"
keys alt+w
wait_for "BackUp Data To :"
expect_front "BackUp Data To :"
type_text "$backups/none"
keys Return
for _ in $(waits 100); do [ "$(windows | grep -cxF "BackUp Data To :")" = 2 ] && break; sleep 0.05; done
[ "$(windows | grep -cxF "BackUp Data To :")" = 2 ] || fail "no box refusing a folder that is not there"
keys Return
for _ in $(waits 100); do [ "$(windows | grep -cxF "BackUp Data To :")" = 1 ] && break; sleep 0.05; done
expect_front "BackUp Data To :"
keys ctrl+a
type_text "$backups/monday"
keys Return
wait_gone "BackUp Data To :"
form_is frmBackUp
keys alt+b
wait_for "Informative message"
keys Return
wait_gone "Informative message"
ls "$backups/monday"/*.sdb >/dev/null 2>&1 || fail "the backup was not written into the folder typed ($(ls "$backups" | paste -sd' ' -))"
ls "$backups"/*.sdb >/dev/null 2>&1 && fail "the backup went into the folder listed"
keys ctrl+F4
quit


echo "a stock document, an order and the bill from it, a preview, the child window keys"
# A link from sales orders to labour-charge bills, as the link definitions window writes it.
master "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, BaseEdit,
  NextValid, AgQDefExt1) SELECT 1, NewId, 'Order to bill', '2', 1, '1', 228, 1, 0, 0, '1' FROM PrdMst LIMIT 1"
start
login
# Entries, Inventory, and up from its first item past the opening stock items to Excess f stock.
keys alt+e i Up Up Up Up Up Return
form_is FrmExcsStk
on_screen "the excess of stock"
keys alt+n
answer_new
focus_is dtpDate
type_text '10-12-2026'
tab_to Fg 1 1
type_text '0101001'
keys Return
move_to Right Fg 1 3
type_text '5'
keys Return
move_to Right Fg 1 5
type_text '40'
keys Return
shot excess-of-stock
keys alt+s
answer_new
wait_trn "select count(*) || ' ' || sum(Qty) from SF2 where SF1Id in (select SF1Id from SF1 where DocId = 83)" \
  "1 5.0" "the excess of stock was not saved"
# Shown again by its number, and printed to the screen: a preview on the screen with
# the keys; Ctrl+F4 closes it.
focus_is TxtDocPrefix
tab_to txtDocNo
type_text '1'
keys Return
for _ in $(waits 60); do [ "$(at)" != txtDocNo ] && break; sleep 0.05; done
keys alt+p
form_is RptStock
on_screen "the print window"
keys alt+s alt+o
form_is ReportPreview
on_screen "the preview"
shot excess-preview
keys ctrl+F4
form_is RptStock
keys alt+c
form_is FrmExcsStk
# Cancel leaves the window idle, so that Alt+E is the menu's again, not its Edit.
keys alt+c
focus_is TxtDocPrefix
# Entries, Sales Entries, Sales Order: an order for CASH of 5 at 40 with its duty rate.
keys alt+e Right Return
form_is frmSO
on_screen "the sales order"
keys alt+n
answer_new
focus_is DTPOrder
type_text '10-12-2026'
tab_to TxtParty
type_text 'CASH'
tab_to TxtCustomer
type_text 'CASH'
into Tab fg
move_to Home fg 1 1
type_text '0101001'
keys Return
move_to Right fg 1 4
type_text '5'
keys Return
move_to Right fg 1 5
type_text '40'
keys Return
move_to Right fg 1 11
type_text '10'
keys Return
shot sales-order
keys alt+s
wait_trn "select count(*) from SPOrdDet" 1 "the sales order was not saved"
# The labour-charge bill takes the order's line through Load from Link (Alt+K).
keys alt+e Right l
form_is frmSales165
keys alt+n
answer_new
focus_is dtpDate
type_text '10-12-2026'
tab_to TxtParty
type_text 'CASH'
keys Tab
keys alt+k
form_is frmSearchLink
on_screen "the link choice"
keys alt+o
form_is frmPrdOrdSel
on_screen "the product selection"
into Tab ChSelAll
keys space
shot product-selection
keys alt+d
form_is frmSales165
cell_in_view "the bill's linked line"
shot bill-from-order
keys alt+s
wait_trn "select count(*) from SPDet d join SP s on s.SPId = d.SPId where s.DocId = 228 and d.Qty = 5" 1 \
  "the bill did not take the order's line"
# Ctrl+F6 goes on to the next child window, Ctrl+F4 closes it.
keys ctrl+F6
for _ in $(waits 40); do f="$(awk '{ print $1 }' "$KV_FOCUS_FILE")"; [ "$f" != frmSales165 ] && break; sleep 0.05; done
case "$f" in frmSO | FrmExcsStk) ;; *) fail "Ctrl+F6 went to \"$(focus)\"" ;; esac
on_screen "the next child window"
# Idle, it closes without a question, and the keys go to a window left open.
keys ctrl+F4
for _ in $(waits 60); do [ "$(awk '{ print $1 }' "$KV_FOCUS_FILE")" != "$f" ] && break; sleep 0.05; done
[ "$(awk '{ print $1 }' "$KV_FOCUS_FILE")" != "$f" ] || fail "Ctrl+F4 left the keys in $f"
on_screen "the window left open"
quit

if [ -n "$docs" ]; then
  cp "$out/main-window.png" "$out/main-window-with-chooser.png" "$out/company-form-on-top.png" \
    "$out/sales-bill-typed-date.png" "$out/fifty-line-bill.png" "$root/docs/"
fi
echo "x11-walk: passed in ${SECONDS} s; screenshots in $out"

#!/bin/sh
# The window host on a virtual X display: the program opens its window on the sample drive, takes
# keys typed into the window, and after Esc and one more key ends with status 0 and the resident
# markers cleared. Optional: exits 77 (skipped) when xvfb-run or xdotool is missing.
#
#   tests/scenarios/window_check.sh [PATH/TO/tracevue]     (default: build/tracevue)
#
# The menu as the window showed it (read back from the window by the program at {Snap menu}) is
# left next to the binary as window_check.png.
set -u

if [ "${1:-}" = "--inside" ]; then
  bin=$2 work=$3
  fail() {
    echo "window_check: $*" >&2
    [ -s "$work/out.log" ] && sed 's/^/  tracevue: /' "$work/out.log" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
  }
  cd "$work" || exit 1
  "$bin" --drive B="$work" --drive C="$work" --markers "$work/markers" --printer "$work/TRACEVUE.PRN" \
    --type '{Snap menu}' --dump "$work/dump" >"$work/out.log" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name TRACEVUE 2>/dev/null | head -n 1)
  [ -n "$win" ] || fail "no window appeared"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  # The menu discards keys typed while it draws; let it settle first.
  sleep 2
  xdotool key c  # cycles the display mode; the menu stays
  sleep 1
  [ -s "$work/dump/menu.window.png" ] && [ -s "$work/dump/menu.txt" ] || fail "no dumps at {Snap menu}"
  shot="$(dirname "$bin")/window_check.png"
  cp "$work/dump/menu.window.png" "$shot" && echo "window_check: the window's menu in $shot"
  kill -0 "$pid" 2>/dev/null || fail "the program ended before Esc"
  xdotool key Escape
  sleep 1
  xdotool key space  # leaves the closing notice
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after Esc and a key"
  wait "$pid"
  status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ "$(od -An -tx1 markers | tr -d ' \n')" = "000000" ] || fail "resident markers not cleared"
  [ -s "$work/dump/final.window.png" ] || fail "no final dumps"
  exit 0
fi

command -v xvfb-run >/dev/null 2>&1 || { echo "window_check: skipped, no xvfb-run"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "window_check: skipped, no xdotool"; exit 77; }
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build/tracevue}
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
[ -x "$bin" ] || { echo "window_check: $bin is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/* "$work"/
printf '\000\000:' >"$work/markers"  # the title screen counts as shown: straight to the menu

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" --inside "$bin" "$work"
status=$?
[ "$status" -eq 0 ] && echo "window_check: passed"
exit "$status"

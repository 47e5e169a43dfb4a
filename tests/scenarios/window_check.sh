#!/bin/sh
# The window host on a virtual X display: the program opens its window on the sample drive, takes
# keys typed into the window, and after Esc and one more key ends with status 0 and the resident
# markers cleared. On the way: at the main menu it sleeps (under 0.3 % of a core over 10 s, the
# figures printed) while its clock stays right to the second; Alt+Enter puts it full screen, the
# picture letterboxed at 4:3, and back. With --adapter mono the window shows the refusal until a
# key or 5 s and the run ends with status 6. Optional: exits 77 (skipped) when xvfb-run or xdotool
# is missing.
#
#   tests/scenarios/window_check.sh [PATH/TO/tracevue]     (default: build/tracevue)
#
# The menu as the window showed it (read back from the window by the program at {Snap menu}) is
# left next to the binary as window_check.png.
set -u

display_w=1280 display_h=800  # wider than 4:3, so that full screen shows bars beside the picture
full_w=1066 full_h=800         # the 4:3 area the picture then fills
idle_limit_percent=0.3

if [ "${1:-}" = "--inside" ]; then
  bin=$2 work=$3
  fail() {
    echo "window_check: $*" >&2
    [ -s "$work/out.log" ] && sed 's/^/  tracevue: /' "$work/out.log" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
  }
  # Waits up to $2 tenths of a second for file $1.
  await() {
    i=0
    while [ ! -s "$1" ] && [ $i -lt "$2" ]; do
      sleep 0.1
      i=$((i + 1))
    done
    [ -s "$1" ]
  }
  # Waits up to $1 tenths of a second for the program to end (else fails with $2); its status.
  ended() {
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt "$1" ]; do
      sleep 0.1
      i=$((i + 1))
    done
    kill -0 "$pid" 2>/dev/null && fail "$2"
    wait "$pid"
    status=$?
    pid=
  }
  # The width and height of a PNG, from its header.
  png_size() { od -An -j16 -N8 -tu1 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
  # CPU time in nanoseconds and voluntary sleeps of all the process' threads.
  cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%.0f", s}'; }
  sleeps() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
  cd "$work" || exit 1

  # The menu, ~12 s at the menu, the clock's row, then ~2 s for Alt+Enter, and the full screen.
  "$bin" --drive B="$work" --drive C="$work" --markers "$work/markers" --printer "$work/TRACEVUE.PRN" \
    --type '{Snap menu}{Wait 218}{Snap clock}{Wait 36}{Snap full}' --dump "$work/dump" >"$work/out.log" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name TRACEVUE 2>/dev/null | head -n 1)
  [ -n "$win" ] || fail "no window appeared"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  await "$work/dump/menu.window.png" 100 && [ -s "$work/dump/menu.txt" ] || fail "no dumps at {Snap menu}"
  shot="$(dirname "$bin")/window_check.png"
  cp "$work/dump/menu.window.png" "$shot" && echo "window_check: the window's menu in $shot"
  [ "$(png_size "$work/dump/menu.window.png")" = 640x480 ] || fail "window $(png_size "$work/dump/menu.window.png"), not 640x480"

  # Idle: the clock once a second and the blinking H of Help four times a second, nothing more.
  sleep 0.5
  cpu0=$(cpu_ns) sleeps0=$(sleeps)
  sleep 10
  cpu1=$(cpu_ns) sleeps1=$(sleeps)
  percent=$(awk -v a="$cpu0" -v b="$cpu1" 'BEGIN {printf "%.3f", (b - a) / 1e9 / 10 * 100}')
  wakes=$(awk -v a="$sleeps0" -v b="$sleeps1" 'BEGIN {printf "%.1f", (b - a) / 10}')
  echo "window_check: idle at the main menu: $percent % of a core, $wakes wake-ups a second (over 10 s)"
  # Under the sanitizers the time is their checking's, not the window's: the figure is only shown.
  [ -n "${TRACEVUE_SANITIZED:-}" ] || awk -v p="$percent" -v l="$idle_limit_percent" 'BEGIN {exit !(p < l)}' ||
    fail "idle at the main menu $percent % of a core, not under $idle_limit_percent %"

  # The clock the window shows at {Snap clock} is the second of the moment.
  i=0 before= after=
  while [ ! -s "$work/dump/clock.txt" ] && [ $i -lt 100 ]; do
    before=$(date +%T)
    sleep 0.02
    after=$(date +%T)
    i=$((i + 1))
  done
  shown=$(sed -n 21p "$work/dump/clock.txt" | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]')
  [ "$shown" = "$before" ] || [ "$shown" = "$after" ] || fail "the clock showed $shown at $before-$after"
  echo "window_check: the clock showed $shown at $before-$after"

  # Alt+Enter: full screen, the picture 4:3 in the middle (read back at {Snap full}).
  xdotool key alt+Return
  await "$work/dump/full.window.png" 60 || fail "no dumps at {Snap full}"
  size=$(png_size "$work/dump/full.window.png")
  [ "$size" = "${full_w}x$full_h" ] || fail "full screen picture $size, not ${full_w}x$full_h"
  xdotool key alt+Return  # back to the window; the menu did not see the key
  sleep 0.5
  xdotool key c  # cycles the display mode; the menu stays
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended before Esc"
  xdotool key Escape
  sleep 1
  xdotool key space  # leaves the closing notice
  ended 100 "the program did not end after Esc and a key"
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ "$(od -An -tx1 markers | tr -d ' \n')" = "000000" ] || fail "resident markers not cleared"
  [ -s "$work/dump/final.window.png" ] || fail "no final dumps"
  [ "$(png_size "$work/dump/final.window.png")" = 640x480 ] || fail "Alt+Enter did not bring the window back: $(png_size "$work/dump/final.window.png")"

  # F12 on the graph screen: the window's picture key saves TRACEVUE-001.png (the screen doubled on
  # each axis) and TRACEVUE-001.svg in the directory the program runs in; the program sees no key.
  rm -rf "$work/dump"
  printf '\000\000:' >"$work/markers"  # the title screen passed again
  "$bin" --drive B="$work" --drive C="$work" --markers "$work/markers" --printer "$work/TRACEVUE.PRN" \
    --type 'I{Enter}{Enter}Gx{Snap graph}' --dump "$work/dump" >"$work/out.log" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name TRACEVUE 2>/dev/null | head -n 1)
  [ -n "$win" ] || fail "picture: no window appeared"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  await "$work/dump/graph.png" 100 || fail "picture: the graph was not reached"
  xdotool key F12
  await "$work/TRACEVUE-001.svg" 50 || fail "F12 on the graph saved no picture"
  [ "$(png_size "$work/TRACEVUE-001.png")" = 1280x960 ] || fail "the picture is $(png_size "$work/TRACEVUE-001.png"), not 1280x960"
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$work/TRACEVUE-001.svg" || fail "TRACEVUE-001.svg is no SVG"
  grep -q 'picture .*TRACEVUE-001.png and .svg' "$work/out.log" || fail "the picture was not told on stderr"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=

  # No graphics adapter: the refusal stays in the window until a key, or 5 s.
  for how in key time; do
    rm -rf "$work/dump"
    printf '\000\000:' >"$work/markers"  # the title screen passed again
    start=$(date +%s)
    "$bin" --adapter mono --markers "$work/markers" --printer "$work/TRACEVUE.PRN" --dump "$work/dump" \
      >"$work/out.log" 2>&1 &
    pid=$!
    win=$(timeout 20 xdotool search --sync --name TRACEVUE 2>/dev/null | head -n 1)
    [ -n "$win" ] || fail "mono: no window appeared"
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "mono: the window closed at once"
    [ "$how" = key ] && xdotool windowfocus --sync "$win" 2>/dev/null && xdotool key space
    ended 80 "mono ($how): the window stayed"
    took=$(($(date +%s) - start))
    [ "$status" -eq 6 ] || fail "mono ($how): exit status $status, not 6"
    [ "$(sed -n 1p "$work/dump/final.txt" | cut -c1-26)" = "Graphics Adapter Required." ] || fail "mono: no message"
    if [ "$how" = key ]; then
      [ "$took" -le 4 ] || fail "mono: a key did not end the wait ($took s)"
    else
      [ "$took" -ge 5 ] && [ "$took" -le 8 ] || fail "mono: the message stayed $took s, not 5"
    fi
  done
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

timeout 90 xvfb-run -a -s "-screen 0 ${display_w}x${display_h}x24" sh "$0" --inside "$bin" "$work"
status=$?
[ "$status" -eq 0 ] && echo "window_check: passed"
exit "$status"

#!/bin/sh
# The user's copy of the samples: make run starts the program with --examples on examples/, which
# copies them into $XDG_DATA_HOME/tracevue on first use and runs there, so saved defaults and
# results never land among the samples; later runs keep what the user changed. The installed
# program (BUILD_DIR given: installed into a temporary prefix) offers its samples the same way when
# its window starts where there are no settings files, and never headless.
#
#   tests/scenarios/samples_copy_check.sh PATH/TO/tracevue SOURCE_DIR [BUILD_DIR]
set -u
bin=$1 src=$2 build=${3:-}
absolute() { case $1 in /*|'') echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
bin=$(absolute "$bin") src=$(absolute "$src") build=$(absolute "$build")
samples=$src/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "samples_copy_check: $*" >&2; failed=1; }
sums() { (cd "$1" && find . -type f | LC_ALL=C sort | while read -r f; do cksum "$f"; done); }
row() { sed -n "$2p" "$1"; }
before=$(sums "$samples")

export TRACEVUE_STRICT=1 XDG_DATA_HOME="$work/data" HOME="$work/home"
copy=$work/data/tracevue
mkdir -p "$work/run" && cd "$work/run" || exit 1
# As make run starts it, headless; relative paths are the caller's, not the copy's.
run() {
  printf '\0\0\0' >markers
  rm -rf dump
  "$bin" --examples "$samples" --headless --markers markers --dump dump --clock '1988-05-01 10:00:00' \
    --type "$1" >out.txt 2>err.txt
}

# First use: the defaults saved with display mode 0, co2.dat graphed and its block written as RUN.DAT
# with its CSV beside it.
keep7='{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}'
run "xxxS0${keep7}{Enter}P{Enter}{Enter}{Enter}P{Snap menu}I{Enter}{Enter}Gx{Alt+W}RUN{Enter}B{Enter}W{Snap written}x"
status=$?
[ $status -eq 0 ] || fail "first run: status $status: $(cat err.txt)"
grep -q "the samples are copied to $copy" err.txt || fail "first run does not say where the samples went: $(cat err.txt)"
[ "$(cd "$copy" && ls | tr '\n' ' ')" = "CO2.DAT RUN.DAT RUN.DAT.csv SINE.DAT SUNSPOT.DAT TRACEVUE.DSK TRACEVUE.PAR " ] ||
  fail "the copy holds: $(ls "$copy" | tr '\n' ' ')"
for f in CO2.DAT SINE.DAT SUNSPOT.DAT TRACEVUE.DSK; do
  cmp -s "$samples/$f" "$copy/$f" || fail "$f differs from the sample"
done
[ "$(head -c 5 "$copy/TRACEVUE.PAR")" = "$(printf ' 0 \r\n')" ] || fail "the saved defaults are not in the copy's TRACEVUE.PAR"
[ "$(head -c 16 "$copy/RUN.DAT")" = "Program TRACEVUE" ] || fail "RUN.DAT is not a results file"
case $(row dump/menu.txt 25) in "CGA Graphics (200 X 640)"*) ;; *) fail "menu after the save: $(row dump/menu.txt 25)" ;; esac
row dump/written.txt 23 | grep -q 'B:\\RUN.DAT' || fail "no RUN.DAT written on drive B: $(row dump/written.txt 23)"
[ "$(sums "$samples")" = "$before" ] || fail "the samples changed: $(sums "$samples")"

# A later run: the user's own defaults, a sample removed and a file added all stay as they are.
printf ' 2 \r\n' >"$work/par" && tail -c +6 "$copy/TRACEVUE.PAR" >>"$work/par" && cp "$work/par" "$copy/TRACEVUE.PAR"
rm "$copy/SINE.DAT"
printf 'Mine\r\n 1 \r\n 2 \r\n' >"$copy/MINE.DAT"
run 'xxx{Snap menu}'
status=$?
[ $status -eq 0 ] || fail "second run: status $status: $(cat err.txt)"
grep -q "copied" err.txt && fail "the second run copied again: $(cat err.txt)"
grep -q "running in $copy" err.txt || fail "the second run does not say where it runs: $(cat err.txt)"
cmp -s "$work/par" "$copy/TRACEVUE.PAR" || fail "the user's TRACEVUE.PAR was overwritten"
case $(row dump/menu.txt 25) in "EGA Graphics (350 X 640)"*) ;; *) fail "menu with the user's defaults: $(row dump/menu.txt 25)" ;; esac
[ ! -e "$copy/SINE.DAT" ] || fail "a sample the user removed came back"
[ -f "$copy/MINE.DAT" ] && [ -f "$copy/RUN.DAT" ] || fail "the user's files are gone"
[ "$(sums "$samples")" = "$before" ] || fail "the samples changed on the second run"

# Where the copy cannot be made or used: a message and status 2, and nothing changed.
mkdir -p "$work/plain" && : >"$work/plain/tracevue"
while IFS='|' read -r name data home dir want; do
  rm -rf "$work/home"
  XDG_DATA_HOME=$data HOME=$home "$bin" --examples "$dir" --headless --type '' >out.txt 2>err.txt
  status=$?
  [ $status -eq 2 ] || fail "$name: status $status, not 2"
  grep -q "$want" err.txt || fail "$name: says $(cat err.txt)"
done <<CASES
no samples|$work/data|$work/home|$work/none|no samples directory $work/none
a file where the copy goes|$work/plain|$work/home|$samples|$work/plain/tracevue is not a directory
nowhere to put it|relative||$samples|neither XDG_DATA_HOME nor HOME
CASES
[ -f "$work/plain/tracevue" ] || fail "the file in the copy's place was touched"
# A relative XDG_DATA_HOME is not used; HOME's data directory is.
XDG_DATA_HOME=relative "$bin" --examples "$samples" --headless --type '' >out.txt 2>err.txt ||
  fail "with a relative XDG_DATA_HOME: $(cat err.txt)"
[ -f "$work/home/.local/share/tracevue/TRACEVUE.PAR" ] || fail "no copy in HOME's data directory"
[ ! -e "$work/run/relative" ] || fail "a relative XDG_DATA_HOME was used"

# The installed program: its samples are installed beside it, and offered only to the window.
if [ -n "$build" ]; then
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
  [ "$(sums "$prefix/share/tracevue/examples")" = "$before" ] || fail "the installed samples differ"
  mkdir -p "$work/empty" && cd "$work/empty" || exit 1
  XDG_DATA_HOME=$work/data2 "$prefix/bin/tracevue" --headless --markers m --type 'xxx' >out.txt 2>err.txt ||
    fail "installed, headless: $(cat err.txt)"
  [ ! -e "$work/data2" ] || fail "the headless host copied the samples"
  if command -v xvfb-run >/dev/null 2>&1; then
    window() { XDG_DATA_HOME=$1 timeout 30 xvfb-run -a "$prefix/bin/tracevue" --markers m --type 'xxx{Esc}x' >out.txt 2>err.txt; }
    window "$work/data3" || fail "installed, window: $(cat err.txt)"
    grep -q "the samples are copied to $work/data3/tracevue" err.txt || fail "installed, window: $(cat err.txt)"
    [ "$(sums "$work/data3/tracevue")" = "$before" ] || fail "the window's copy: $(sums "$work/data3/tracevue")"
    [ ! -e TRACEVUE.PAR ] || fail "the window wrote into the directory it started in"
    # Where the user keeps settings files (any case), the program runs there as it always did.
    cp "$samples/TRACEVUE.DSK" tracevue.dsk && cp "$samples/TRACEVUE.PAR" tracevue.par
    window "$work/data4" || fail "installed, window with settings: $(cat err.txt)"
    [ ! -e "$work/data4" ] || fail "the window copied the samples beside settings files"
  else
    echo "samples_copy_check: no xvfb-run, so the installed window's offer is not checked"
  fi
fi
exit $failed

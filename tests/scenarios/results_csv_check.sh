#!/bin/sh
# Every kind of results file written through the whole program, then each CSV beside them read
# back by numpy and pandas, with the intervals and tests checked against statsmodels and scipy.
# Skips (77) without /usr/bin/python3 and its numpy, pandas, scipy and statsmodels.
#
#   tests/scenarios/results_csv_check.sh TRACEVUE SOURCE_DIR
set -u
tracevue=$1
source_dir=$2
python=/usr/bin/python3
if ! [ -x "$python" ] || ! "$python" -c 'import numpy, pandas, scipy, statsmodels' 2>/dev/null; then
  echo "results_csv_check: skipped: no $python with numpy, pandas, scipy and statsmodels (apt-get install python3-pandas python3-scipy python3-statsmodels)"
  exit 77
fi
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT; [ -n "${KEEP:-}" ] && echo "$work"
mkdir "$work/data"
cp "$source_dir/examples/SINE.DAT" "$source_dir/examples/SUNSPOT.DAT" "$work/data/"
printf 'B:\r\n' >"$work/TRACEVUE.DSK"
# Display mode 3, N = 512, one header line, raw periodograms until the dialogue picks Parzen.
printf ' 3 \r\n 512 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n' >"$work/TRACEVUE.PAR"
printf '\0\0:' >"$work/markers"
# Both files graphed (sine.dat is file 1); from the Analysis Menu each analysis is written with
# the keys of its dialogue and the writer's: name, drive B, no subdirectory, W, any key, and End
# from the options screen (the statistics go back to the menu themselves).
write='{Enter}B{Enter}Wx{End}'
cat >"$work/keys" <<KEYS
I{Enter}{Enter}{Enter}Gx{Alt+A}
A2W$write
CWCC$write
SA145{Enter}2{Enter}W$write
SC45{Enter}2{Enter}{Enter}WEEG$write
G{End}{End}WST{Enter}B{Enter}Wx
T2{Enter}AXW$write
WRUN{Enter}B{Enter}Wx
KEYS
(cd "$work" && TRACEVUE_STRICT=1 "$tracevue" --headless --keys keys --dump dump --markers markers \
  --printer printer.prn --clock '1988-05-01 10:00:00' --drive "B=$work/data" >stdout.txt 2>stderr.txt)
status=$?
if [ "$status" -ne 0 ]; then
  echo "results_csv_check: tracevue ended with $status"; cat "$work/stderr.txt"; exit 1
fi

"$python" "$source_dir/tests/scenarios/results_csv_check.py" "$work/data"

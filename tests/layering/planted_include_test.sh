#!/bin/sh
# The layer check must catch a planted wrong-way include of each kind, and a planted circle of
# folders of any length, and pass the tree as it is.
set -u
check=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
"$check" "$src" || { echo "the tree itself fails the check"; exit 1; }

# plant FILE HEADER...: a copy of the tree with FILE including each HEADER; the check's report is
# left in $tmp/out.
plant() {
  file=$1; shift
  rm -rf "$tmp/src"; cp -r "$src" "$tmp/src"
  for header in "$@"; do printf '#include "%s"\n' "$header" >> "$tmp/src/$file"; done
  if "$check" "$tmp/src" > "$tmp/out" 2>&1; then echo "not caught: $file including $*"; exit 1; fi
}

for case in 'series/graph_start.cpp:shell/main_menu.hpp' 'console/console.cpp:platform/device_host.hpp' \
            'program/error_handlers.cpp:series/series_readers.hpp' 'graph/plot_series.cpp:platform/key_script.hpp' \
            'kernels/block_transforms.cpp:program/program.hpp' 'printing/screen_copy.cpp:graph/graph_text.hpp' \
            'series/graph_start.cpp:printing/screen_copy.hpp' 'utils/help_screens.cpp:results/results_table.hpp'; do
  file=${case%%:*}; header=${case#*:}
  plant "$file" "$header"
  grep -q "$file includes ${header%%/*}/" "$tmp/out" || { echo "wrong report:"; cat "$tmp/out"; exit 1; }
done

# Circles, told from their first folder in name order: series -> results closes one through
# results -> graph -> series, and graph -> analysis one through analysis -> graph.
for case in 'series/graph_start.cpp:results/results_table.hpp:graph -> series -> results -> graph' \
            'graph/plot_series.cpp:analysis/correlation.hpp:analysis -> graph -> analysis'; do
  file=${case%%:*}; rest=${case#*:}; header=${rest%%:*}; circle=${rest#*:}
  plant "$file" "$header"
  grep -q "in a circle: $circle (" "$tmp/out" || { echo "circle not told: $circle"; cat "$tmp/out"; exit 1; }
done
echo "every planted include and circle caught"

#!/bin/sh
# The layer check must catch a planted wrong-way include of each kind, and pass the tree as it is.
set -u
check=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
"$check" "$src" || { echo "the tree itself fails the check"; exit 1; }
for plant in 'series/graph_start.cpp:shell/main_menu.hpp' 'console/console.cpp:platform/device_host.hpp' \
             'program/error_handlers.cpp:series/series_readers.hpp' 'graph/graph_layout.cpp:platform/key_script.hpp' \
             'kernels/block_transforms.cpp:program/program.hpp'; do
  rm -rf "$tmp/src"; cp -r "$src" "$tmp/src"
  file=${plant%%:*}; header=${plant#*:}
  printf '#include "%s"\n' "$header" >> "$tmp/src/$file"
  if "$check" "$tmp/src" > "$tmp/out" 2>&1; then echo "not caught: $file including $header"; exit 1; fi
  grep -q "$file includes ${header%%/*}/" "$tmp/out" || { echo "wrong report:"; cat "$tmp/out"; exit 1; }
done
echo "every planted include caught"

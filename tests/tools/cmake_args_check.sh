#!/bin/sh
# make configures a build tree again when CMAKE_ARGS differ from those it was configured with
# (so an option given on a configured tree takes effect), and not when they are the same.
# Usage: cmake_args_check.sh SOURCE_DIR
set -u
src=$1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
b=$tmp/build
args_file() { make -s -C "$src" BUILD="$b" CMAKE_ARGS="$1" "$b/cmake-args" > "$tmp/out" 2>&1 || { cat "$tmp/out"; exit 1; }; }
# A tree configured after the arguments were written (both in the past, so a rewrite of the
# arguments is newer whatever the clock's grain): only new arguments make it out of date.
configured() { touch -d '1 hour ago' "$b/cmake-args"; touch -d '30 minutes ago' "$b/Makefile"; }
out_of_date() { [ "$b/cmake-args" -nt "$b/Makefile" ]; }

args_file "-DTRACEVUE_WERROR=ON"
configured
args_file "-DTRACEVUE_WERROR=ON"
if out_of_date; then echo "the same CMAKE_ARGS configure the tree again"; exit 1; fi
for args in "-DTRACEVUE_WERROR=OFF -DCMAKE_CXX_FLAGS='-O1 -g'" ""; do
  args_file "$args"
  out_of_date || { echo "CMAKE_ARGS changed to [$args] but the tree stays as configured"; exit 1; }
  [ "$(cat "$b/cmake-args")" = "$args" ] || { echo "kept [$(cat "$b/cmake-args")] for [$args]"; exit 1; }
  configured
done
echo "CMAKE_ARGS changes configure the tree again"

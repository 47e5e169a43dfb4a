#!/bin/sh
# Fails when an include crosses a layer the wrong way, or when folders include each other in a
# circle of any length.
# Usage: check_layers.sh [SOURCE_DIR]   (default: the src/ beside this script)
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2
grep -rHo --include='*.cpp' --include='*.hpp' '^#include "[a-z_]*/' . | awk -F: '
  # The screen folders from the bottom up, then the shell: a folder may include those before it.
  BEGIN {
    n = split("series printing graph utils results analysis shell", order, " ")
    for (i = 1; i <= n; ++i) rank[order[i]] = i + 1
  }
  # console is the ground; platform, program and kernels stand on it apart from each other.
  function layer(f) {
    if (f == "console") return 0
    if (f == "platform" || f == "program" || f == "kernels") return 1
    return f in rank ? rank[f] : -1
  }
  {
    split($1, parts, "/"); from = parts[2]
    if (from == "main.cpp") next
    to = $2; sub(/^#include "/, "", to); sub(/\/$/, "", to)
    if (from == to) next
    lf = layer(from); lt = layer(to)
    bad = (lf < 0 || lt < 0 || lt >= lf)
    if (to == "platform") bad = 1                    # the hosts are reached from main.cpp alone
    if (bad) { printf "wrong-way include: %s includes %s/\n", substr($1, 3), to; status = 1 }
    if (!((from, to) in via)) { via[from, to] = substr($1, 3); out[from] = out[from] " " to }
  }
  # Depth first from each folder; a folder met again on the path closes a circle, told once from
  # its first folder in name order.
  function visit(f,    k, m, next_of, i, start, circle, files, least, a, b) {
    on_path[f] = 1; path[++depth] = f
    m = split(out[f], next_of, " ")
    for (k = 1; k <= m; ++k) {
      if (next_of[k] in on_path) {
        for (start = depth; path[start] != next_of[k]; --start) {}
        least = start
        for (i = start; i <= depth; ++i) if (path[i] < path[least]) least = i
        circle = ""; files = ""
        for (i = 0; i <= depth - start; ++i) {
          a = path[start + (least - start + i) % (depth - start + 1)]
          b = path[start + (least - start + i + 1) % (depth - start + 1)]
          circle = circle a " -> "; files = files (i ? ", " : "") via[a, b]
        }
        circle = circle path[least]
        if (!(circle in told)) {
          told[circle] = 1
          printf "folders include each other in a circle: %s (%s)\n", circle, files
          status = 1
        }
      } else if (!(next_of[k] in done)) {
        visit(next_of[k])
      }
    }
    delete on_path[f]; --depth; done[f] = 1
  }
  END {
    for (f in out) if (!(f in done)) visit(f)
    exit status
  }'

#!/bin/sh
# Fails when an include crosses a layer the wrong way, or when two folders include each other.
# Usage: check_layers.sh [SOURCE_DIR]   (default: the src/ beside this script)
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2
# layer of a folder: higher layers may include lower ones, never the reverse
grep -rHo --include='*.cpp' --include='*.hpp' '^#include "[a-z_]*/' . | awk -F: '
  function layer(f) {
    if (f == "console") return 0
    if (f == "platform") return 1
    if (f == "program") return 1
    if (f == "kernels") return 1
    if (f ~ /^(series|graph|analysis|results|utils)$/) return 2
    if (f == "shell") return 3
    return -1
  }
  {
    split($1, parts, "/"); from = parts[2]
    if (from == "main.cpp") next
    to = $2; sub(/^#include "/, "", to); sub(/\/$/, "", to)
    if (from == to) next
    lf = layer(from); lt = layer(to)
    bad = (lf < 0 || lt < 0 || lt >= lf)
    if (lf == 2 && lt == 2) bad = 0                  # screen folders may call each other
    if (lf == 1 && lt == 1) bad = 1                  # platform, program and kernels stay apart
    if (lf == 2 && lt == 1 && to == "platform") bad = 1
    if (lf == 3 && to == "platform") bad = 1
    if (bad) { printf "wrong-way include: %s includes %s/\n", substr($1, 3), to; status = 1 }
    edge[from "|" to] = substr($1, 3)
  }
  END {
    for (e in edge) {
      split(e, ft, "|")
      if ((ft[2] "|" ft[1]) in edge && ft[1] < ft[2]) {
        printf "folders include each other: %s (%s) and %s (%s)\n", ft[1], edge[e], ft[2], edge[ft[2] "|" ft[1]]
        status = 1
      }
    }
    exit status
  }'

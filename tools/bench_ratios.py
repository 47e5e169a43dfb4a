#!/usr/bin/env python3
"""Prints one table of every benchmark's figures against its baseline from the same run, out of
Google Benchmark's JSON output: the benchmark, its own figure, the baseline's, and the ratio."""
import json
import sys


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    rows, alone = [], []
    for run in runs:
        figures = {k: v for k, v in run.items() if k.endswith(("_ms", "_us", "_ns")) and isinstance(v, (int, float))}
        text = "  ".join(f"{k}={v:.4g}" for k, v in sorted(figures.items()))
        if "ratio" in run:
            rows.append((run["name"], run["ratio"], text))
        elif figures:
            alone.append((run["name"], text))
    width = max((len(r[0]) for r in rows + alone), default=10)
    print()
    print(f"{'benchmark':<{width}}  {'ratio':>8}  figures (ours and the baseline's, from the same run)")
    for name, ratio, text in rows:
        print(f"{name:<{width}}  {ratio:8.3f}  {text}")
    if alone:
        print()
        print(f"{'without a baseline':<{width}}  {'':>8}  figures (a time against its target in the benchmark's own counters)")
        for name, text in alone:
            print(f"{name:<{width}}  {'':>8}  {text}")


if __name__ == "__main__":
    main(sys.argv[1])

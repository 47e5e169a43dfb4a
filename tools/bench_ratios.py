#!/usr/bin/env python3
"""Prints one table of every benchmark's figures against its baseline from the same run, out of
Google Benchmark's JSON output: the benchmark, its own figure, the baseline's, and the ratio."""
import json
import sys


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    rows = []
    for run in runs:
        if "ratio" not in run:
            continue
        figures = {k: v for k, v in run.items() if k.endswith(("_ms", "_us", "_ns")) and isinstance(v, (int, float))}
        named = sorted(figures.items())
        text = "  ".join(f"{k}={v:.4g}" for k, v in named)
        rows.append((run["name"], run["ratio"], text))
    width = max((len(r[0]) for r in rows), default=10)
    print()
    print(f"{'benchmark':<{width}}  {'ratio':>8}  figures (ours and the baseline's, from the same run)")
    for name, ratio, text in rows:
        print(f"{name:<{width}}  {ratio:8.3f}  {text}")


if __name__ == "__main__":
    main(sys.argv[1])

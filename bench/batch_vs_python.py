#!/usr/bin/python3
"""tracevue batch against the same work in one Python process, side by side in one run.

Makes FILES series files of 8192 points, then times
  - auto spectra, span-9 Parzen window, two passes, and
  - autocorrelation to all lags,
each written as text and as CSV: by `tracevue batch` on one thread and on JOBS threads, and by one Python
process (numpy.loadtxt, numpy.fft, the Parzen weights by numpy.convolve, statsmodels acf with
fft=True, numpy.savetxt). Prints both times, the ratios and the peak memory at two numbers of
files.

usage: bench/batch_vs_python.py [TRACEVUE] [--files 1000] [--jobs 15]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from statsmodels.tsa.stattools import acf

POINTS = 8192
# TRACEVUE.PAR: display mode 3, N 8192, offset 0, scale 1, signed, marks .9, ASCII, one header
# line, record 4, the Parzen window (4), span 9, two passes, SPS, EPS.
PAR = " 3 \r\n 8192 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 4 \r\n 9 \r\n 2 \r\nSPS\r\nEPS\r\n"


def make_files(folder, count):
    rng = np.random.default_rng(1988)
    t = np.arange(POINTS)
    names = []
    for i in range(count):
        x = np.sin(2 * np.pi * t * (5 + i % 50) / POINTS) + rng.normal(0, 0.5, POINTS)
        name = os.path.join(folder, "s%04d.dat" % i)
        with open(name, "w", newline="\r\n") as f:
            f.write("series %d\n" % i)
            f.write("\n".join("%.5f" % v for v in x))
            f.write("\n")
        names.append(name)
    return names


def parzen_weights(span):
    h = span // 2
    u = np.abs(np.arange(-h, h + 1)) / (h + 1)
    w = np.where(u <= 0.5, 1 - 6 * u**2 + 6 * u**3, 2 * (1 - u) ** 3)
    return w / w.sum()


def python_peer(files, out, csv):
    w = parzen_weights(9)
    for name in files:
        x = np.loadtxt(name, skiprows=1, dtype=np.float64)
        base = os.path.join(out, os.path.splitext(os.path.basename(name))[0])
        spectrum = np.fft.rfft(x)
        power = (spectrum.real**2 + spectrum.imag**2) / (len(x) / 2)
        smoothed = power
        for _ in range(2):
            padded = np.concatenate([smoothed[4:0:-1], smoothed, smoothed[-2:-6:-1]])
            smoothed = np.convolve(padded, w, mode="valid")
        k = np.arange(len(power))
        table = np.column_stack([k, k / len(x), spectrum.real, spectrum.imag, np.angle(spectrum), power, smoothed,
                                 np.sqrt(smoothed)])
        np.savetxt(base + ".asp.txt", table, fmt="%.5f")
        if csv:
            np.savetxt(base + ".asp.csv", table, fmt="%.9g", delimiter=",")
        r = acf(x, nlags=len(x) - 1, fft=True)
        lags = np.column_stack([np.arange(len(r)), r])
        np.savetxt(base + ".aco.txt", lags, fmt="%.4f")
        if csv:
            np.savetxt(base + ".aco.csv", lags, fmt="%.9g", delimiter=",")


def timed(f):
    start = time.perf_counter()
    f()
    return time.perf_counter() - start


PEAK_KIB = []


def batch(tracevue, workdir, out, files, jobs, formats="text"):
    """Both analyses; the peak resident memory of each run (GNU time) into PEAK_KIB."""
    for analysis in ("spectrum", "acf"):
        r = subprocess.run(["/usr/bin/time", "-f", "%M", tracevue, "batch", "--analysis", analysis, "--format", formats, "--out", out,
                            "-j", str(jobs)] + [os.path.basename(f) for f in files],
                           cwd=workdir, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        PEAK_KIB.append(int(r.stderr.strip().splitlines()[-1]))


def peak_mib():
    peak = max(PEAK_KIB[-2:]) / 1024
    return peak


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("tracevue", nargs="?", default=os.path.join(here, "..", "build", "tracevue"))
    ap.add_argument("--files", type=int, default=1000)
    ap.add_argument("--jobs", type=int, default=15)
    a = ap.parse_args()
    tracevue = os.path.abspath(a.tracevue)
    work = tempfile.mkdtemp(prefix="tracevue-batch-bench-")
    try:
        with open(os.path.join(work, "TRACEVUE.PAR"), "w", newline="") as f:
            f.write(PAR)
        print("making %d files of %d points ..." % (a.files, POINTS), flush=True)
        files = make_files(work, a.files)
        outs = {k: os.path.join(work, k) for k in ("one", "many", "py", "few")}
        for d in outs.values():
            os.makedirs(d)

        # Peak memory first at a tenth of the files, then at all of them.
        batch(tracevue, work, outs["few"], files[: max(1, a.files // 10)], 1)
        few_mib = peak_mib()
        rows = []
        for formats in ("text", "text,csv"):
            for d in outs.values():
                shutil.rmtree(d)
                os.makedirs(d)
            one = timed(lambda: batch(tracevue, work, outs["one"], files, 1, formats))
            all_mib = peak_mib() if formats == "text" else all_mib
            many = timed(lambda: batch(tracevue, work, outs["many"], files, a.jobs, formats))
            py = timed(lambda: python_peer(files, outs["py"], formats != "text"))
            rows.append((formats, py, one, many))

        print("%d files of %d points: auto spectra (Parzen, span 9, 2 passes) and autocorrelation to all lags"
              % (a.files, POINTS))
        print("%-10s %12s %12s %12s %14s %14s" % ("files", "python s", "batch -j1 s", "batch -j%d s" % a.jobs,
                                                  "-j1 / python", "-j%d rate / -j1" % a.jobs))
        for formats, py, one, many in rows:
            print("%-10s %12.2f %12.2f %12.2f %14.2f %13.1fx" % (formats, py, one, many, one / py, one / many))
        print("targets: -j1 / python at most 0.5; -j%d at least 10x the -j1 rate" % a.jobs)
        print("peak memory of one batch run: %.1f MiB at %d files, %.1f MiB at %d files" %
              (few_mib, max(1, a.files // 10), all_mib, a.files))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

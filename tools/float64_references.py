#!/usr/bin/python3
"""Float64 references for tests/kernels/float64_reference_test.cpp.

Run with the system python (numpy, statsmodels): /usr/bin/python3 tools/float64_references.py
It rewrites the table between the "generated" markers of the test. Every series is first
rounded to float32, as the program stores it; everything after that is float64.
"""
import math
import pathlib
import re

import numpy as np
from statsmodels.tsa.stattools import acf, ccf

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEST = ROOT / "tests/kernels/float64_reference_test.cpp"
F32 = np.float32


def read_ascii(name, header=1, limit=None):
    lines = (ROOT / "examples" / name).read_text(encoding="latin-1").splitlines()[header:]
    values = [F32(float(s)) for s in lines if s.strip()]
    return np.array(values[:limit], dtype=np.float32)


def lcg_steps(seed, count, spread):
    """Whole numbers in -spread .. spread from a 64-bit LCG, the same in the C++ test."""
    s, out = seed, []
    for _ in range(count):
        s = (s * 6364136223846793005 + 1442695040888963407) % 2**64
        out.append(int((s >> 33) % (2 * spread + 1)) - spread)
    return np.array(out, dtype=np.int64)


def noise_series(seed, count, spread, scale, offset, ramp=0.0):
    k = lcg_steps(seed, count, spread)
    t = np.arange(count, dtype=np.float64)
    x = offset + ramp * t + k / scale
    f = x.astype(np.float32)
    assert np.all(f.astype(np.float64) == x), "generator values must be exact singles"
    return f


SERIES = {
    "co2": read_ascii("CO2.DAT", limit=512),
    "sunspot": read_ascii("SUNSPOT.DAT"),
    "sine": read_ascii("SINE.DAT"),
    "offset_1e6": noise_series(1, 200, 143, 16, 1e6),
    "offset_1e6_b": noise_series(2, 200, 143, 16, 1e6),
    "fine_1e6": noise_series(5, 200, 3, 16, 1e6),
    "co2_six": np.array([333.2, 333.2, 333.4, 333.3, 333.4, 333.6], dtype=np.float32),
    "one_to_six": np.arange(1, 7, dtype=np.float32),
    "constant": np.full(7, F32(1234.567), dtype=np.float32),
    "one_to_seven": np.arange(1, 8, dtype=np.float32),
    "ramp_16384": noise_series(3, 16384, 40, 8, 5.0, 0.375),
    "offset_16384": noise_series(4, 16384, 143, 16, 1e6),
}
SERIES["fine_1e6_reversed"] = SERIES["fine_1e6"][::-1].copy()
PARTNER = {"fine_1e6": "fine_1e6_reversed", "co2": "sine", "sunspot": "co2", "sine": "sunspot", "offset_1e6": "offset_1e6_b",
           "co2_six": "one_to_six", "constant": "one_to_seven", "ramp_16384": "offset_16384", "offset_16384": "ramp_16384"}
for s in SERIES.values():
    assert s.dtype == np.float32
print({k: (len(v), float(np.std(v.astype(np.float64), ddof=1))) for k, v in SERIES.items()})


def pair(name):
    a = SERIES[name].astype(np.float64)
    b = SERIES[PARTNER[name]].astype(np.float64)
    n = min(len(a), len(b))
    return a[:n], b[:n]


def f64(name):
    return SERIES[name].astype(np.float64)


def constant(x):
    return np.all(x == x[0])


# Each analysis: (indexes or lags, values) or an error number.
def stats(name):
    x = f64(name)
    n = len(x)
    slope, intercept = np.polyfit(np.arange(1, n + 1, dtype=np.float64), x, 1)
    if constant(x):
        slope, intercept = 0.0, x[0]
    d = np.diff(x)
    return [], [x.mean(), x.std(ddof=1), x.min(), x.max(), slope, intercept,
                d.sum() / (n - 2), np.abs(d).sum() / (n - 2)]


def acf_lags(n):
    return sorted({k for k in (0, 1, 2, 3, 5, 10, n // 4, n // 2, n - 2, n - 1, n) if 0 <= k <= n})


def ccf_lags(n):
    h = n // 2
    return sorted({k for k in (-h, -(n // 4), -10, -3, -1, 0, 1, 2, 3, 10, n // 4, h) if -h <= k <= h})


def autocorrelation(name):
    x = f64(name)
    n = len(x)
    if constant(x):
        return acf_lags(n), 11
    r = acf(x, nlags=n - 1, adjusted=False, fft=False)  # C(k) / D, the full-block sum below
    lags = acf_lags(n)
    return lags, [r[k] if k < n else 0.0 for k in lags]


def cross_correlation(name):
    a, b = pair(name)
    n = len(a)
    if constant(a) or constant(b):
        return ccf_lags(n), 11
    # ccf(x, y)[k] pairs x(t + k) with y(t): the positive lags are ccf(b, a), the negative
    # ones ccf(a, b).
    forward = ccf(a, b, adjusted=False, fft=False)
    backward = ccf(b, a, adjusted=False, fft=False)
    lags = ccf_lags(n)
    r = [backward[k] if k >= 0 else forward[-k] for k in lags]
    da, db = a - a.mean(), b - b.mean()
    for k, rk in zip(lags, r):  # the direct sum: the second series k points later
        c = np.sum(da[:n - k] * db[k:]) if k >= 0 else np.sum(da[-k:] * db[:n + k])
        assert abs(c / math.sqrt(np.sum(da**2) * np.sum(db**2)) - rk) < 1e-12
    return lags, r


def pearson(name):
    a, b = pair(name)
    if constant(a) or constant(b):
        return [], [999.0]
    return [], [np.corrcoef(a, b)[0, 1]]


def moments(x, t, weight, pivot, count=8):
    d = (t - pivot) if t is not None else (x - pivot)
    w = x if t is not None else np.ones_like(x)
    out = [np.sum(d * w) / weight]
    for k in range(2, count + 1, 2):
        a = np.sum(np.abs(d) ** k * w)
        b = np.sum(d * np.abs(d) ** k * w)
        out.append((a / weight) ** (1.0 / k))
        out.append(math.copysign((abs(b) / weight) ** (1.0 / (k + 1)), b))
    return list(range(1, count + 1)), out[:count]


def moments_amplitude(name):
    x = f64(name)
    return moments(x, None, len(x), x.mean())


def moments_time(name):
    x = f64(name)
    t = np.arange(1, len(x) + 1, dtype=np.float64)
    w0 = x.sum()
    return moments(x, t, w0, np.sum(t * x) / w0)


def value_indexes(n):
    return sorted({i for i in (0, 1, 2, n // 2, n - 3, n - 2, n - 1) if 0 <= i < n})


def at_indexes(v):
    idx = value_indexes(len(v))
    return idx, [v[i] for i in idx]


def mean_detrend(name):
    x = f64(name)
    return at_indexes(x - x.mean())


def linear_detrend(name):
    x = f64(name)
    n = len(x)
    k = np.arange(1, n + 1, dtype=np.float64)
    c = (n + 1) / 2
    b = np.sum((k - c) * x) / (n * (n * n - 1) / 12)
    return at_indexes(x - (k - c) * b)


def hanning(name):
    x = f64(name)
    y = np.empty_like(x)
    y[1:-1] = 0.25 * x[:-2] + 0.5 * x[1:-1] + 0.25 * x[2:]
    y[0] = 0.5 * x[0] + 0.5 * x[1]
    y[-1] = 0.5 * x[-1] + 0.5 * x[-2]
    return at_indexes(y)


def prewhiten(name):
    x = f64(name)
    y = np.diff(x)
    return at_indexes(np.append(y, y[-1]))


TAPER_FRACTION = F32(0.2)
PI = float(F32(3.14159))


def taper(name):
    x = f64(name).copy()
    n = len(x)
    m = int(round(float(F32(TAPER_FRACTION * F32(n))))) // 2  # the single product, halves to even
    for t in range(1, m + 1):
        w = 0.5 - 0.5 * math.cos((PI * t - 0.5) / m)
        x[t - 1] *= w
        x[n - t] *= w
    return at_indexes(x)


def z_scores(name):
    x = f64(name)
    if constant(x):
        return value_indexes(len(x)), 11
    return at_indexes((x - x.mean()) / x.std(ddof=1))


def z_then_stats(name):
    x = f64(name)
    if constant(x):
        return [], 11
    z = ((x - x.mean()) / x.std(ddof=1)).astype(np.float32).astype(np.float64)  # stored single
    return [], [z.mean(), z.std(ddof=1)]


def log10(name):
    x = f64(name)
    return at_indexes(np.where(x > 0, np.log10(np.where(x > 0, x, 1)), 0.0))


def window(kind, span):
    h = span // 2
    if h < 1:
        return np.array([1.0])
    r = np.arange(h + 1, dtype=np.float64) / h
    l = np.arange(h + 1, dtype=np.float64)
    if kind == 1:
        w = 0.54 + 0.46 * np.cos(PI * l / h)
    elif kind in (2, 3):
        w = 0.5 + 0.5 * np.cos(PI * l / h)
    elif kind == 4:
        w = np.where(l <= h // 2, 1 - 6 * r**2 + 6 * r**3, 2 * (1 - r) ** 3)
    elif kind == 5:
        w = 1 - r
    else:
        w = np.ones(h + 1)
    return w / (w[0] + 2 * w[1:].sum())


def smooth(x, kind, span, quad):
    last, h = len(x) - 1, span // 2
    w = window(kind, span)
    sign = -1.0 if quad else 1.0
    ext = {j: x[j] for j in range(1, last + 1)}
    for j in range(1, span + 1):
        ext[-j] = sign * x[min(j, last)]
        ext[last + j] = sign * x[max(last - j, 0)]
    ext[0] = 0.0 if quad else x[1]
    return np.array([sum(ext[k + l] * w[abs(l)] for l in range(-h, h + 1)) for k in range(last + 1)])


def smoothing(kind, span, quad=False, passes=1):
    def run(name):
        x = f64(name)[:513]
        for _ in range(passes):
            x = smooth(x, kind, span, quad)
        return at_indexes(x)
    return run


def coefficients(name):
    """Coefficients for the spectral estimates: a1 = x, b1 = y, a2 = y, b2 = -(1023/1024) x in
    single, so that the co-spectrum cancels to 1/1024 of its products."""
    x, y = pair(name)
    x, y = x[:513], y[:513]
    b2 = (x * (-1023 / 1024)).astype(np.float32).astype(np.float64)
    return x, y, y, b2


HALF_M = 256


def stored(v):
    return np.asarray(v).astype(np.float32).astype(np.float64)


def periodogram(name):
    a1, b1, _, _ = coefficients(name)
    return at_indexes(HALF_M * (a1**2 + b1**2))


def co_quad(name):
    a1, b1, a2, b2 = coefficients(name)
    co, quad = HALF_M * (a1 * a2 + b1 * b2), HALF_M * (a1 * b2 - b1 * a2)
    idx = value_indexes(len(co))
    return idx + idx, [co[i] for i in idx] + [quad[i] for i in idx]


def cross_and_coherence(name):
    a1, b1, a2, b2 = coefficients(name)
    co, quad = stored(HALF_M * (a1 * a2 + b1 * b2)), stored(HALF_M * (a1 * b2 - b1 * a2))
    cross = co**2 + quad**2
    p1, p2 = stored(HALF_M * (a1**2 + b1**2)), stored(HALF_M * (a2**2 + b2**2))
    return cross, np.sqrt(stored(cross) / (p2 * p1))


def cross_power(name):
    return at_indexes(cross_and_coherence(name)[0])


def coherence(name):
    return at_indexes(cross_and_coherence(name)[1])


# (analysis, picture: ("dp", places) or ("sig", digits), series)
EVERY = ["co2", "sunspot", "sine", "offset_1e6", "fine_1e6", "co2_six", "constant", "ramp_16384", "offset_16384"]
NON_NEGATIVE = ["co2", "sunspot", "offset_1e6", "fine_1e6", "co2_six", "constant", "ramp_16384", "offset_16384"]
SMOOTHED = ["co2", "sunspot", "sine", "offset_1e6"]
PLAN = [
    ("statistics", stats, 4, EVERY),
    ("autocorrelation", autocorrelation, 4, EVERY),
    ("cross_correlation", cross_correlation, 4, EVERY),
    ("pearson", pearson, 4, EVERY),
    ("moments_amplitude", moments_amplitude, 3, EVERY),
    ("moments_time", moments_time, 3, NON_NEGATIVE),
    ("mean_detrend", mean_detrend, -7, EVERY),
    ("linear_detrend", linear_detrend, -7, EVERY),
    ("hanning", hanning, -7, EVERY),
    ("prewhiten", prewhiten, -7, EVERY),
    ("taper_20", taper, -7, EVERY),
    ("z_scores", z_scores, -7, EVERY),
    ("z_then_statistics", z_then_stats, 4, EVERY),
    ("log10", log10, -7, EVERY),
]
for kind in range(1, 7):
    PLAN.append((f"smooth_{kind}_span_7", smoothing(kind, 7), 5, SMOOTHED))
PLAN.append(("smooth_4_span_15", smoothing(4, 15), 5, SMOOTHED))
PLAN.append(("smooth_1_span_5_quad", smoothing(1, 5, quad=True), 5, SMOOTHED))
PLAN.append(("smooth_3_span_5_twice", smoothing(3, 5, passes=2), 5, SMOOTHED))
PLAN.append(("periodogram", periodogram, 5, SMOOTHED))
PLAN.append(("co_quad", co_quad, 5, SMOOTHED))
PLAN.append(("cross_power", cross_power, 5, SMOOTHED))
PLAN.append(("root_coherence", coherence, 4, SMOOTHED))


def number(v):
    return repr(float(v))


rows = []
for analysis, run, digits, names in PLAN:
    for name in names:
        at, values = run(name)
        if isinstance(values, int):  # the error number raised instead
            rows.append(f'    {{"{name}", "{analysis}", {digits}, {{{", ".join(map(str, at))}}}, {{}}, {values}}},')
            continue
        rows.append(f'    {{"{name}", "{analysis}", {digits}, {{{", ".join(map(str, at))}}},\n'
                    f'     {{{", ".join(number(v) for v in values)}}}}},')
table = "\n".join(rows)
text = TEST.read_text()
text = re.sub(r"(// generated: begin\n).*?( *// generated: end)", lambda m: m.group(1) + table + "\n" + m.group(2),
              text, flags=re.S)
TEST.write_text(text)
print(len(rows), "cases")

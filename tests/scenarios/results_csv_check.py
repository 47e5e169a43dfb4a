"""Reads back every kind of results CSV the program wrote into DIR with numpy and pandas, and
checks the intervals and tests against statsmodels and scipy computed here from the series."""
import sys
import numpy as np
import pandas as pd
import scipy.stats as st
from statsmodels.stats.diagnostic import acorr_ljungbox
from statsmodels.tsa.stattools import acf, pacf

data = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def read(name, columns, rows):
    path = f"{data}/{name}"
    frame = pd.read_csv(path)
    array = np.genfromtxt(path, delimiter=",", names=True, dtype=None, encoding="utf-8")
    check(list(frame.columns) == columns, f"{name}: pandas columns {list(frame.columns)}")
    check(list(array.dtype.names) == columns, f"{name}: numpy names {array.dtype.names}")
    check(len(frame) == rows and array.shape == (rows,), f"{name}: {len(frame)} rows, {array.shape}, not {rows}")
    return frame


def series(name):
    lines = open(f"{data}/{name}").read().split("\n")[1:]
    return np.array([float(v) for v in lines if v.strip()])


def close(a, b, tol, what):
    a = np.asarray(a, float)
    b = np.broadcast_to(np.asarray(b, float), a.shape)
    bad = ~np.isclose(a, b, rtol=tol, atol=tol)
    check(not bad.any(), f"{what}: first differences at {np.flatnonzero(bad)[:5]}: {a[bad][:3]} vs {b[bad][:3]}")


# Autocorrelation of SUNSPOT (309 points): acf, pacf and Ljung-Box as statsmodels has them.
sun = series("SUNSPOT.DAT")
n = len(sun)
aco = read("SUNSPOT.ACO.csv", ["lag", "acf", "pacf", "ljung_box_q", "p_value"], n + 1)
close(aco.acf, acf(sun, nlags=n - 1, adjusted=False, fft=False).tolist() + [0.0], 1e-4, "acf")
close(aco.pacf[:151], pacf(sun, nlags=150, method="ldb"), 1e-4, "pacf")
lb = acorr_ljungbox(sun, lags=n - 1, return_df=True)
close(aco.ljung_box_q[1:n] / lb.lb_stat.values, 1.0, 1e-4, "Ljung-Box Q")
close(aco.p_value[1:n], lb.lb_pvalue.values, 1e-4, "Ljung-Box p")
check(aco.ljung_box_q[0] == 0 and np.isnan(aco.p_value[0]) and np.isnan(aco.ljung_box_q[n]), "Ljung-Box ends")

# Cross-correlation over the 309 points both series hold: the 1.96 / sqrt(N) band.
cco = read("CC.CCO.csv", ["lag", "ccf", "lower95", "upper95"], 2 * (n // 2) + 1)
check(list(cco.lag) == list(range(-(n // 2), n // 2 + 1)), "ccf lags")
close(cco.upper95, 1.96 / np.sqrt(n), 1e-6, "ccf band")
close(cco.lower95, -1.96 / np.sqrt(n), 1e-6, "ccf band")


# Parzen span 5, two passes, over H = 256: nu per ordinate from the smoothing written out as a
# dense matrix (each pass applied to each unit spectrum, the mirror at both ends).
def parzen5():
    w = np.array([1.0, 1 - 6 * 0.25 + 6 * 0.125, 2 * (1 - 1.0) ** 3])
    return (w / (w[0] + 2 * w[1:].sum())).astype(np.float32).astype(float)


def smoothing_dof(w, passes, last):
    h = len(w) - 1

    def one_pass(x):
        e = {j: x[j] for j in range(1, last + 1)}
        for j in range(1, h + 1):
            e[-j], e[last + j] = x[j], x[last - j]
        e[0] = x[1]
        return np.array([sum(e[k + l] * w[abs(l)] for l in range(-h, h + 1)) for k in range(last + 1)])

    a = np.zeros((last + 1, last + 1))
    for j in range(1, last + 1):
        x = np.zeros(last + 1)
        x[j] = 1
        if j == 1:
            x[0] = 1  # ordinate 0 holds ordinate 1 before the passes
        for _ in range(passes):
            x = one_pass(x)
        a[:, j] = x
    return 2 / (a ** 2).sum(axis=1)


H = 256
nu = smoothing_dof(parzen5(), 2, H)
spectrum_columns = ["k", "frequency", "period", "a", "b", "phase", "power", "smoothed_power", "lower95", "upper95",
                    "dof", "cumulative_periodogram", "cumulative_lower95", "cumulative_upper95"]
for name in ["SINE.ASP.csv", "EEG1.ASP.csv", "EEG2.ASP.csv"]:
    asp = read(name, spectrum_columns, H + 1)
    s = asp.smoothed_power.values
    close(asp.dof, nu, 1e-6, f"{name} dof")
    close(asp.lower95, nu * s / st.chi2.ppf(0.975, nu), 1e-5, f"{name} lower95")
    close(asp.upper95, nu * s / st.chi2.ppf(0.025, nu), 1e-5, f"{name} upper95")
    check((asp.lower95 <= asp.smoothed_power).all() and (asp.smoothed_power <= asp.upper95).all(), f"{name} order")
    p = asp.power.values[1:]
    close(asp.cumulative_periodogram, np.concatenate([[0], np.cumsum(p) / p.sum()]), 1e-5, f"{name} cumulative")
    band = (asp.cumulative_upper95 - asp.cumulative_lower95).values / 2
    close(band, st.kstwo.ppf(0.95, H - 1), 3e-3, f"{name} KS band")
    close((asp.cumulative_upper95 + asp.cumulative_lower95) / 2, np.arange(H + 1) / H, 1e-6, f"{name} KS line")
    check(np.isnan(asp.period[0]) and asp.period[1] == 512, f"{name} period")

csp = read("EEG.CSP.csv", ["k", "frequency", "period", "co", "quad", "cross_power", "smoothed_cross_power",
                           "sqrt_coherence", "coherence_level95", "phase", "phase_lower95", "phase_upper95",
                           "gain_1_2", "gain_2_1", "dof"], H + 1)
close(csp.coherence_level95, 1 - 0.05 ** (1 / (nu / 2 - 1)), 1e-5, "coherence level")
half = np.minimum(1.96 * np.sqrt((1 / csp.sqrt_coherence ** 2 - 1) / nu), np.pi)
close(csp.phase_upper95 - csp.phase, half, 1e-4, "phase interval")
close(csp.phase - csp.phase_lower95, half, 1e-4, "phase interval")

sta = read("ST.STA.csv", ["series", "mean", "sd", "max", "min", "slope", "intercept", "slew", "lability", "r_1", "r_2"], 2)
check(list(sta.series) == ["sine.dat", "sunspot.dat"], f"statistics files {list(sta.series)}")
close(sta["mean"][1], sun.mean(), 1e-4, "sunspot mean")
mom = read("SUNSPOT.MOM.csv", ["k", "moment", "domain", "pivot_kind", "pivot"], 20)
check(set(mom.domain) == {"amplitude"} and set(mom.pivot_kind) == {"mean"}, "moment labels")
dat = read("RUN1.DAT.csv", ["point", "value"], 512)
read("RUN2.DAT.csv", ["point", "value"], n)
close(dat.value, series("SINE.DAT")[:512], 1e-7, "block values")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)

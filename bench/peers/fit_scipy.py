#!/usr/bin/env python3
"""SciPy peer of the single-curve fit: scipy.optimize.curve_fit of
base + amp exp(-((x - mu)/sigma)^2 / 2) by chi-square (sigma = sqrt(y),
absolute; empty bins left out), from the same start values, on the curves
that bench_Fit writes (DATA/fit/c<bins>[flat].txt).

    fit_scipy.py CURVES MIN_SECONDS OUT.json

Each curve is fitted in turn until MIN_SECONDS have passed (at least once
each); OUT gets the mean time per fit in Google Benchmark's JSON layout.
"""
import json
import os
import sys
import time
import warnings

import numpy as np
from scipy.optimize import OptimizeWarning, curve_fit


def shape(x, base, amp, mu, sigma):
    t = (x - mu) / sigma
    return base + amp * np.exp(-0.5 * t * t)


def load(path):
    curves = []
    with open(path) as f:
        for line in f:
            v = line.split()
            nb, xmin, xmax = int(v[0]), float(v[1]), float(v[2])
            p0 = [float(t) for t in v[3:7]]
            y = np.array([float(t) for t in v[7:7 + nb]])
            x = xmin + (np.arange(nb) + 0.5) * (xmax - xmin) / nb
            keep = y > 0
            curves.append((x[keep], y[keep], np.sqrt(y[keep]), p0))
    return curves


def main():
    path, min_seconds, out = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    curves = load(path)
    warnings.simplefilter("ignore", OptimizeWarning)
    times, failed, i = [], 0, 0
    start = time.perf_counter()
    while i < len(curves) or time.perf_counter() - start < min_seconds:
        x, y, err, p0 = curves[i % len(curves)]
        t0 = time.perf_counter()
        try:
            curve_fit(shape, x, y, p0=p0, sigma=err, absolute_sigma=True, method="lm")
        except RuntimeError:  # gave up after maxfev evaluations
            failed += 1
        times.append((time.perf_counter() - t0) * 1e6)
        i += 1
    name = "scipy/" + os.path.basename(path)
    with open(out, "w") as f:
        json.dump({"benchmarks": [{"name": name, "real_time": sum(times) / len(times), "min_time": min(times),
                                   "time_unit": "us", "iterations": len(times), "failed": failed}]}, f)


if __name__ == "__main__":
    main()

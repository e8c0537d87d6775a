#!/usr/bin/env python3
"""NumPy peer of normalization, on the raw float64 copy that
`bench_Normalize --dump NX NY STEPS` writes (DIR/dump).

    norm_numpy.py DUMPDIR REPS OUT.json [pixel|rowsum]

For every pixel: its curve sampled at the centres of the whole-crystal curve
minus its row's dispersion shift, by linear interpolation between bin centres
(flat in the outer half bins), summed over all pixels; then the validity cut
and the conversion of the maps to microradians. "pixel" interpolates every
pixel's curve (vectorised over the pixels of a row); "rowsum" adds the curves
of each row first and interpolates once per row, which gives the same sum
because the shift is one per row. Loading is not timed; one untimed pass
comes first. OUT gets the times in Google Benchmark's JSON layout.
"""
import json
import sys
import time

import numpy as np


def load(dump):
    with open(dump + "/meta.txt") as f:
        t = f.read().split()
    nx, ny, nb = int(t[0]), int(t[1]), int(t[2])
    xmin, xmax, angle, mm, aspect, slope = map(float, t[3:9])
    curves = np.fromfile(dump + "/curves.f64").reshape(ny, nx, nb)
    maps = np.fromfile(dump + "/maps.f64").reshape(8, ny, nx)
    return dict(nx=nx, ny=ny, nb=nb, xmin=xmin, xmax=xmax, angle=angle, mm=mm, aspect=aspect, slope=slope,
                curves=curves, maps=maps)


def cells_and_weights(centres, shift):
    """Per (row, point): left cell, right cell and weight of the interpolation."""
    nb = centres.size
    bw = centres[1] - centres[0]
    x = centres[None, :] - shift[:, None]
    left = np.clip(np.floor((x - centres[0]) / bw).astype(np.int64), 0, nb - 2)
    w = (x - centres[left]) / bw
    below, above = x <= centres[0], x >= centres[-1]
    lo = np.where(below, 0, np.where(above, nb - 1, left))
    hi = np.where(below, 0, np.where(above, nb - 1, left + 1))
    return lo, hi, np.where(below | above, 0.0, w)


def normalize(d, mode):
    nx, ny, nb, angle = d["nx"], d["ny"], d["nb"], d["angle"]
    bw = (d["xmax"] - d["xmin"]) / nb
    centres = d["xmin"] + (np.arange(nb) + 0.5) * bw
    ybw = d["mm"] * d["aspect"]
    dmu = d["slope"] * ((np.arange(1, ny + 1) - 0.5) * ybw - (ny // 2 - 0.5) * ybw)
    lo, hi, w = cells_and_weights(centres, dmu / angle * bw)  # the shift in the curves' own abscissa
    curves = d["curves"]
    if mode == "rowsum":
        rows = curves.sum(axis=1)
        r = np.arange(ny)[:, None]
        y0 = rows[r, lo]
        rcurve = (y0 + w * (rows[r, hi] - y0)).sum(axis=0)
    else:
        rcurve = np.zeros(nb)
        for r in range(ny):
            c = curves[r]
            y0 = c[:, lo[r]]
            y1 = c[:, hi[r]]
            y1 -= y0
            y1 *= w[r]
            y1 += y0
            rcurve += y1.sum(axis=0)
    base, amp, mu, sg, mean, rms, mx, peak = d["maps"]
    with np.errstate(invalid="ignore"):
        finite = np.isfinite(base) & np.isfinite(amp) & np.isfinite(mu) & np.isfinite(sg) & np.isfinite(mx)
        cut = ~finite | (mu < 0) | (mu > nb - 1) | (amp * sg < 1.0) | (base == 0) | (mx < 1.0)
    out = np.empty_like(d["maps"])
    out[0] = np.where(cut, 0.0, base)
    out[1] = np.where(cut, 0.0, amp)
    out[2] = np.where(cut, 0.0, mu * angle + dmu[:, None])
    out[3] = np.where(cut, 0.0, sg * angle)
    out[4] = mean * angle
    out[5] = rms * angle
    out[6] = mx
    out[7] = peak * angle
    return rcurve, out


def main():
    dump, reps, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    mode = sys.argv[4] if len(sys.argv) > 4 else "pixel"
    d = load(dump)
    normalize(d, mode)
    times = []
    for _ in range(reps):
        t0 = time.perf_counter()
        normalize(d, mode)
        times.append((time.perf_counter() - t0) * 1e3)
    name = "numpy_%s/%d/%d" % (mode, d["nx"], d["nb"])
    with open(out, "w") as f:
        json.dump({"benchmarks": [{"name": name, "real_time": sum(times) / len(times), "min_time": min(times),
                                   "time_unit": "ms", "iterations": reps}]}, f)


if __name__ == "__main__":
    main()

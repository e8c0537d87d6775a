#!/usr/bin/env python3
"""The table of scripts/bench from its raw results.

    report.py RESDIR

RESDIR holds CASE.IMPL.rROUND.json files in Google Benchmark's JSON layout
(the Python peers write the same layout). Each value is the run's time per
iteration; the table gives the median over the rounds and, in brackets, the
minimum. Ratios are of the medians.
"""
import glob
import json
import os
import statistics
import sys

UNIT_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def load(resdir):
    """{(case, impl): [run, ...]}, a run being the first benchmark's record."""
    runs = {}
    for path in sorted(glob.glob(os.path.join(resdir, "*.json"))):
        case, impl, _ = os.path.basename(path).rsplit(".", 3)[:3]
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError):
            continue
        for b in doc.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            b["us"] = b["real_time"] * UNIT_US[b.get("time_unit", "ns")]
            runs.setdefault((case, impl), []).append(b)
            break
    return runs


def fmt(us):
    if us is None:
        return "—"
    if us < 1:
        return "%.0f ns" % (us * 1e3)
    if us < 1e3:
        return "%.3g µs" % us
    if us < 1e6:
        return "%.4g ms" % (us / 1e3)
    return "%.3g s" % (us / 1e6)


def ratio(r):
    return "—" if r is None else ("%.2f" % r if r >= 0.1 else "%.2g" % r)


class Table:
    def __init__(self, runs):
        self.runs = runs
        self.rows = []
        self.missed = []

    def values(self, case, impl, key="us"):
        return [r[key] for r in self.runs.get((case, impl), []) if key in r]

    def median(self, case, impl, key="us"):
        v = self.values(case, impl, key)
        return statistics.median(v) if v else None

    def cell(self, case, impl, key="us", scale=1.0):
        v = self.values(case, impl, key)
        if not v:
            return "—"
        return "%s (%s)" % (fmt(statistics.median(v) * scale), fmt(min(v) * scale))

    def check(self, label, ok, what):
        if ok is None:
            return "n/a"
        if not ok:
            self.missed.append("%s: %s" % (label, what))
        return ("met: " if ok else "MISSED: ") + what

    def timed(self, label, case, peer, floor, peer_max=None, floor_max=None, peer_name=""):
        ours = self.median(case, "ours")
        p = self.median(case, peer) if peer else None
        f = self.median(case, floor) if floor else None
        rp = ours / p if ours and p else None
        rf = ours / f if ours and f else None
        targets = []
        if peer_max is not None:
            want = "ours/%s ≤ %.3g" % (peer_name or peer, peer_max) if peer_max < 1 else "ours/%s < %.3g" % (peer_name or peer, peer_max)
            ok = None if rp is None else (rp <= peer_max if peer_max < 1 else rp < peer_max)
            targets.append(self.check(label, ok, want))
        if floor_max is not None:
            targets.append(self.check(label, None if rf is None else rf <= floor_max, "ours/floor ≤ %.3g" % floor_max))
        self.rows.append([label, self.cell(case, "ours"), self.cell(case, peer) if peer else "—",
                          self.cell(case, floor) if floor else "—", ratio(rp), ratio(rf), "; ".join(targets)])

    def print(self):
        head = ["case", "ours", "peer", "floor", "ours/peer", "ours/floor", "target"]
        print("| " + " | ".join(head) + " |")
        print("|" + "---|" * len(head))
        for r in self.rows:
            print("| " + " | ".join(r) + " |")


def main():
    runs = load(sys.argv[1])
    t = Table(runs)
    sizes = [c[4:] for c, i in sorted(runs) if c.startswith("norm") and i == "ours"]
    sizes = sorted(set(sizes), key=lambda s: [int(x) for x in s.split("x")])
    for s in sizes:
        n, k = s.split("x")
        case = "norm" + s
        t.timed("Normalize %s²×%s (peer NumPy per pixel)" % (n, k), case, "numpy", "floor", 1 / 3, 1.5, "numpy")
        t.timed("Normalize %s²×%s (peer NumPy row-summed)" % (n, k), case, "rowsum", None, 1.0, None, "rowsum")
    for case, label in (("fit100", "fit, 100 bins"), ("fit1000", "fit, 1000 bins"),
                        ("fitflat", "fit, 100 bins, background pixel")):
        t.timed(label + " (peer SciPy curve_fit)", case, "scipy", "floor", 1 / 3, 1.5, "scipy")
    med, p99 = t.median("pick", "ours", "median_us"), t.median("pick", "ours", "p99_us")
    if med is not None:
        t.rows.append(["pick event, median / p99", "%s / %s" % (t.cell("pick", "ours", "median_us"),
                                                                 t.cell("pick", "ours", "p99_us")),
                       "—", "—", "—", "—",
                       "; ".join([t.check("pick median", med <= 500, "median ≤ 0.5 ms"),
                                  t.check("pick p99", p99 <= 2000, "p99 ≤ 2 ms")])])
    t.timed("GetEntry in order, 512²×100 (floor: plain read)", "getentry", None, "floor", None, 1.3)
    t.timed("GetEntry, one random entry (floor: plain read)", "random", None, "floor")
    r = t.median("random", "ours")
    if r is not None:
        t.rows[-1][-1] = t.check("GetEntry random", r < 1.0, "ours < 1 µs")
    t.timed("Draw colz 512² + SaveAs png (floor: cairo)", "draw", None, "floor", None, 1.5)
    if runs.get(("import", "ours")):
        t.timed("import 512×512×100 HDF5 stack (floor: H5Dread + plain writes)", "import", None, "floor")
    if runs.get(("batchfit", "ours")):
        cores = t.median("batchfit", "ours", "cores")
        t.timed("batch fit 512²×100, per fit per core on %d threads (floor: raw GSL, one core)" % cores, "batchfit",
                None, "floor", None, 1.5)
        one, floor = t.median("batchfit", "ours", "one_thread_us_per_fit"), t.median("batchfit", "floor")
        if one is not None:
            t.rows.append(["batch fit 128²×100, per fit on one thread", t.cell("batchfit", "ours", "one_thread_us_per_fit"),
                           "—", t.cell("batchfit", "floor"), "—", ratio(one / floor if floor else None),
                           t.check("batch fit one thread", one <= 1.5 * floor if floor else None, "ours/floor ≤ 1.5")])
        sc = t.median("batchfit", "ours", "scaling")
        if sc is not None and cores:
            t.rows.append(["batch fit scaling, 1 → %d threads" % cores, "%.1f×" % sc, "—", "—", "—", "—",
                           t.check("batch scaling", sc >= 0.8 * cores, "≥ 0.8 × cores = %.1f×" % (0.8 * cores))])
    t.print()

    print()
    mem = [(s, t.median("norm" + s, "ours", "peak_extra_MB"), t.median("norm" + s, "floor", "peak_extra_MB"),
            t.median("norm" + s, "ours", "maps_MB")) for s in sizes]
    for s, ours, floor, maps in mem:
        if ours is None:
            continue
        ok = t.check("Normalize memory " + s, ours <= 1.0, "≤ 1 MB beyond the maps and the mapped file")
        print("- Normalize %s peak memory added by the call, beyond the mapped file: ours %.2f MB, floor %.2f MB "
              "(the eight maps, which exist before the call: %.1f MB); %s" % (s, ours, floor or 0, maps, ok))
    for s in sizes:
        ours, row = t.median("norm" + s, "ours"), t.median("norm" + s, "floorrow")
        if ours and row:
            print("- Normalize %s, the floor that adds each row's curves before sampling them: %s (%s); ours/that %.2f"
                  % (s, fmt(row), fmt(min(t.values("norm" + s, "floorrow"))), ours / row))
    per = []
    for s in sizes:
        ours, cells = t.median("norm" + s, "ours"), t.median("norm" + s, "ours", "pixel_steps")
        if ours and cells:
            per.append((s, ours * 1e3 / cells))
    if len(per) > 1:
        spread = max(p for _, p in per) / min(p for _, p in per)
        ok = t.check("Normalize linearity", spread <= 1.3, "linear: ns per pixel-step within 1.3×")
        print("- Normalize ns per pixel × step: " + ", ".join("%s %.2f" % sp for sp in per) + "; " + ok)
    wrong = t.median("pick", "ours", "wrong_curve")
    if wrong:
        print("- pick: the curve shown was not the pixel's in %d events" % wrong)
    for case in ("fit100", "fit1000", "fitflat"):
        nan = t.values(case, "ours", "nan_fits")
        if nan and max(nan) > 0:
            t.missed.append("%s: fits with NaN parameters" % case)
            print("- %s: %d fits left NaN parameters" % (case, max(nan)))
    print()
    print("Targets missed: %d" % len(t.missed))
    for m in t.missed:
        print("- " + m)


if __name__ == "__main__":
    main()

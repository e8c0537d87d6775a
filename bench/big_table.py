#!/usr/bin/env python3
"""The growth table of scripts/bench-big, from the results of peak_memory.py.

    big_table.py RESULTS_DIR

RESULTS_DIR holds STEP.NXxNYxSTEPS.json for the steps generate, fit, report
and pick, and NXxNYxSTEPS.sizes.json with the sizes of the scan's curve file
and maps. Prints one Markdown table: per step and scan the wall time, the
time per pixel-step, peak resident and anonymous memory (the program's own,
not the pages of the files it maps), and the step's check; then the growth of the time per pixel-step from the smallest scan to
the largest (target at most 1.3x) and the memory against its bounds.
"""
import glob
import json
import os
import re
import sys

STEPS = [
    ("generate", "mkscan: curves, maps fitted"),
    ("fit", "tovalin-fit, every core"),
    ("report", "tovalin report"),
    ("pick", "tovalin inspect --batch --pick-bin"),
]
GROWTH_LIMIT = 1.3


def scan_key(name):
    nx, ny, steps = (int(v) for v in name.split("x"))
    return nx * ny * steps, nx, ny, steps


def check(step, r, sizes):
    """What the step must show at this size: the fit's memory beyond its
    maps; beside report and pick, the maps they hold and the curve file."""
    if step == "fit":
        return "beyond the maps %.0f MB (maps %.0f MB)" % (r["anon_mb"] - sizes["fit_maps_mb"], sizes["fit_maps_mb"])
    if step in ("report", "pick"):
        # The curve file is mapped: its pages count as file pages (with the
        # libraries' and the maps file's), not as the program's own memory.
        return "maps %.0f MB; curve file %.0f MB; file pages resident at most %.0f MB" % (
            sizes["maps_mb"], sizes["curves_mb"], r.get("file_mb", 0))
    return ""


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = sys.argv[1]
    names = [os.path.basename(p).split(".") for p in glob.glob(os.path.join(folder, "*.*.json"))]
    scans = sorted({n[1] for n in names if n[0] in dict(STEPS) and re.fullmatch(r"\d+x\d+x\d+", n[1])}, key=scan_key)
    if not scans:
        print("no results in " + folder)
        return 1
    print("| step | scan | time s | ns per pixel-step | peak RSS MB | peak anon MB | check |")
    print("|---|---|---|---|---|---|---|")
    growth, ok = [], True
    for step, what in STEPS:
        per = []
        for scan in scans:
            path = os.path.join(folder, "%s.%s.json" % (step, scan))
            if not os.path.exists(path):
                continue
            with open(path) as f:
                r = json.load(f)
            with open(os.path.join(folder, scan + ".sizes.json")) as f:
                sizes = json.load(f)
            _, nx, ny, steps = scan_key(scan)
            ns = r["seconds"] * 1e9 / (nx * ny * steps)
            per.append(ns)
            status = "" if r["status"] == 0 else " FAILED (status %d)" % r["status"]
            ok = ok and r["status"] == 0
            print("| %s | %d² × %d | %.1f | %.2f | %.0f | %.0f | %s%s |" % (
                step, nx, steps, r["seconds"], ns, r["rss_mb"], r["anon_mb"], check(step, r, sizes), status))
        if len(per) >= 2:
            growth.append((step, what, per[-1] / per[0]))
    print()
    print("Growth of the time per pixel-step, %s to %s (target at most %.1fx):" % (scans[0], scans[-1], GROWTH_LIMIT))
    for step, what, g in growth:
        print("- %s (%s): %.2fx%s" % (step, what, g, "" if g <= GROWTH_LIMIT else "  ABOVE THE TARGET"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs a command and measures its wall time and peak memory.

    peak_memory.py RESULT.json -- COMMAND [ARGS...]

Samples /proc/PID/status of the command and of its child processes every
50 ms: resident memory (VmRSS, which counts a file's pages once per mapping
of it), proportional resident memory (Pss of smaps_rollup: shared pages
divided among their mappings), anonymous resident memory (RssAnon: the
process's own memory, not the pages of files it maps) and the kernel's own
high-water mark (VmHWM) of each process, and the bytes the processes read through read
calls (rchar of /proc/PID/io: a file read once counts its size once; pages
of a mapped file are not counted, RssFile shows those). The peaks of the sums
over the process tree go into RESULT.json with the wall time and the exit
status; the command's output passes through. Exits with the command's status.
"""
import json
import os
import subprocess
import sys
import time


def status_kb(pid):
    """The memory fields of one process, in kB; {} once it is gone."""
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "RssAnon", "RssFile", "VmHWM"):
                    fields[key] = int(value.split()[0])
    except (OSError, ValueError):
        return {}
    return fields


def pss_kb(pid):
    """Proportional resident memory of the process: shared pages divided
    among their mappings, so a file mapped by several threads counts once."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def read_bytes(pid):
    """Bytes the process has read through read calls so far; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/io") as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def children(pid):
    """The process ids below pid, all generations."""
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        try:
            with open(f"/proc/{p}/task/{p}/children") as f:
                kids = [int(k) for k in f.read().split()]
        except (OSError, ValueError):
            kids = []
        found.extend(kids)
        todo.extend(kids)
    return found


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    start = time.monotonic()
    proc = subprocess.Popen(sys.argv[3:])
    peak = {"rss_mb": 0.0, "pss_mb": 0.0, "anon_mb": 0.0, "file_mb": 0.0, "hwm_mb": 0.0}
    reads = {}  # bytes read per process, the last seen
    while proc.poll() is None:
        rss = pss = anon = mapped = hwm = 0
        for p in [proc.pid] + children(proc.pid):
            s = status_kb(p)
            rss += s.get("VmRSS", 0)
            anon += s.get("RssAnon", 0)
            mapped += s.get("RssFile", 0)
            hwm += s.get("VmHWM", 0)
            pss += pss_kb(p)
            reads[p] = max(reads.get(p, 0), read_bytes(p))
        peak["rss_mb"] = max(peak["rss_mb"], rss / 1024)
        peak["pss_mb"] = max(peak["pss_mb"], pss / 1024)
        peak["anon_mb"] = max(peak["anon_mb"], anon / 1024)
        peak["file_mb"] = max(peak["file_mb"], mapped / 1024)
        peak["hwm_mb"] = max(peak["hwm_mb"], hwm / 1024)
        time.sleep(0.05)
    peak["read_mb"] = sum(reads.values()) / 2**20
    seconds = time.monotonic() - start
    result = dict(peak, seconds=seconds, status=proc.returncode, command=sys.argv[3:])
    with open(out, "w") as f:
        json.dump(result, f)
    return proc.returncode


if __name__ == "__main__":
    sys.exit(main())

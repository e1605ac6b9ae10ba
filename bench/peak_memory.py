#!/usr/bin/env python3
"""Peak memory of the game, and where it sits at the peak.

usage: bench/peak_memory.py [BINARY] [--size WxH] [--seconds S] [--runs N]

Runs, each in a fresh save directory:
  windowed   the play world in a window (under xvfb-run when there is no
             display; scripts/install-deps.sh bench installs it)
  played     the same window playing level 9's winning script
  headless   the play world headless with --screenshot (offscreen renderer)
  no render  the play world headless without pictures
and samples /proc/PID/smaps every few milliseconds. At the highest resident
size it splits the pages into: the GL driver's code (Mesa, LLVM and their
libraries), the program and its other libraries, the heap (brk and malloc's
arenas), GL buffers in shared memory, and other anonymous memory (thread
stacks, the driver's buffers). Prints min/median of the peaks.

Each run also writes the program's own --memory-report, and for the run
nearest the median the script prints its split: the peak resident size the
kernel recorded, and at the frame with the largest resident size the
file-backed pages, malloc's heap (with the GL objects the renderer made, which
the software driver keeps in that heap, and the rest: our objects and the
driver's own), and the other anonymous pages (thread stacks, compiled
shaders, the driver's mappings); above that frame, the screenshot's rows.
"""
import json
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DRIVER = re.compile(r"(libLLVM|libgallium|_dri\.so|swrast|libEGL_mesa|libglapi|libGLX_mesa|libdrm|libgbm|"
                    r"libelf|libz3|libsensors|libxml2|libedit|libtinfo|libffi|libstdc\+\+|libzstd|libexpat)")


def categorize(path):
    if path == "[heap]":
        return "heap"
    if path.startswith("/memfd:") or path.startswith("/dev/shm") or "SYSV" in path:
        return "gl buffers (shm)"
    if path in ("", "[anon]") or path.startswith("[anon:"):
        return "anonymous"
    if path.startswith("["):
        return "anonymous"  # stacks, vdso
    if DRIVER.search(path):
        return "driver and runtime libraries"
    return "program and other libraries"


def sample(pid):
    try:
        with open(f"/proc/{pid}/smaps") as f:
            text = f.read()
    except OSError:
        return None
    total = 0
    parts = {}
    path = ""
    for line in text.splitlines():
        fields = line.split()
        if not fields:
            continue
        if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
            path = fields[5] if len(fields) > 5 else ""
        elif fields[0] == "Rss:":
            kb = int(fields[1])
            total += kb
            key = categorize(path)
            parts[key] = parts.get(key, 0) + kb
    return total, parts


def leaf_pid(pid):
    """xvfb-run starts the game under a shell: follow the children."""
    for _ in range(50):
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                kids = f.read().split()
        except OSError:
            return pid
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip().startswith("tarvello"):
                    return pid
        except OSError:
            return pid
        if not kids:
            return pid
        pid = int(kids[-1])
    return pid


def mib(n_bytes):
    return n_bytes / (1024 * 1024)


def print_report(path):
    try:
        with open(path) as f:
            r = json.load(f)
    except (OSError, ValueError):
        print("    (no memory report)")
        return
    frame = r.get("largest_frame", {})
    heap = frame.get("heap", {})
    gl = frame.get("gl_objects")
    in_use = heap.get("in_use_bytes", 0)
    free_held = heap.get("free_held_bytes", 0)
    anonymous = frame.get("anonymous_kib", 0) * 1024
    rows = [("peak resident (VmHWM)", r.get("peak_rss_kib", 0) * 1024, 0),
            ("at the largest frame", frame.get("rss_kib", 0) * 1024, 1),
            ("file-backed: code of the driver, libraries, program", frame.get("file_backed_kib", 0) * 1024, 2),
            ("malloc heap in use", in_use, 2)]
    if gl:
        rows.append(("GL objects we made", gl["total_bytes"], 3))
        rows.append(("textures (the interface's atlases)", gl["textures_bytes"], 4))
        rows.append(("render targets (own frame, pictures, depth)", gl["render_targets_bytes"], 4))
        rows.append(("vertex and index buffers", gl["buffers_bytes"], 4))
        rows.append(("the rest: our objects and the driver's own", max(0, in_use - gl["total_bytes"]), 3))
    rows.append(("malloc heap held free", free_held, 2))
    rows.append(("other anonymous: stacks, compiled shaders, driver mappings",
                 max(0, anonymous - in_use - free_held), 2))
    rows.append((f"above that frame (screenshot rows {mib(r.get('screenshot_rows_bytes', 0)):.1f} MiB)",
                 max(0, (r.get("peak_rss_kib", 0) - frame.get("rss_kib", 0)) * 1024), 1))
    print("    the program's own count (--memory-report), run nearest the median:")
    for label, value, depth in rows:
        print(f"    {'  ' * depth}{label:{64 - 2 * depth}s} {mib(value):6.1f} MiB")


def run(cmd, seconds_cap):
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = (0, {})
    start = time.time()
    while proc.poll() is None:
        pid = leaf_pid(proc.pid) if cmd[0] == "xvfb-run" else proc.pid
        s = sample(pid) if pid != proc.pid or cmd[0] != "xvfb-run" else None
        if s and s[0] > peak[0]:
            peak = s
        if time.time() - start > seconds_cap:
            proc.kill()
        time.sleep(0.005)
    return peak


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser()
    p.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "tarvello"))
    p.add_argument("--size", default="1080x1920")
    p.add_argument("--seconds", type=float, default=5.0)
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--only", choices=["windowed", "played", "headless", "norender"])
    a = p.parse_args()
    binary = os.path.abspath(a.binary)
    base = [binary, "--world", "2", "--size", a.size, "--clock", "1700000000", "--seconds", str(a.seconds)]
    work = tempfile.mkdtemp(prefix="tarvello-mem-script-")
    script = os.path.join(work, "level9.json")
    subprocess.run([binary, "solve", "--level", "9", "--write-script", script], check=True,
                   stdout=subprocess.DEVNULL)
    played = [binary, "--world", "2", "--level", "9", "--size", a.size, "--clock", "1700000000",
              "--script", script, "--seconds", "1"]
    cases = {}
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        window = []
    elif shutil.which("xvfb-run"):
        w, h = a.size.split("x")
        window = ["xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24"]
    else:
        window = None
        print("windowed: skipped (no display and no xvfb-run; scripts/install-deps.sh bench)")
    if window is not None:
        cases["windowed"] = lambda save: window + base + ["--save-dir", save]
        cases["played"] = lambda save: window + played + ["--save-dir", save]
    cases["headless"] = lambda save: base + ["--headless", "--save-dir", save, "--screenshot",
                                             os.path.join(save, "shot.png")]
    cases["norender"] = lambda save: base + ["--headless", "--save-dir", save]
    for name, make in cases.items():
        if a.only and name != a.only:
            continue
        peaks = []
        reports = []
        for i in range(a.runs):
            save = tempfile.mkdtemp(prefix="tarvello-mem-")
            report = os.path.join(work, f"{name}-{i}.json")
            peaks.append(run(make(save) + ["--memory-report", report], a.seconds + 60))
            reports.append(report)
            shutil.rmtree(save, ignore_errors=True)
        totals = [t for t, _ in peaks]
        lo, med = min(totals), statistics.median(totals)
        print(f"{name:9s} {a.size}: peak RSS min {lo / 1024:6.1f} MiB  median {med / 1024:6.1f} MiB  ({a.runs} runs)")
        nearest = min(range(len(peaks)), key=lambda i: abs(peaks[i][0] - med))
        at = peaks[nearest][1]
        print("    pages at the sampled peak (smaps):")
        for key in sorted(at, key=lambda k: -at[k]):
            print(f"      {key:30s} {at[key] / 1024:6.1f} MiB")
        print_report(reports[nearest])
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

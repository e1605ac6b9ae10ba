#!/usr/bin/env python3
"""Every shipped level played headless with its solver's winning script.

usage: bench/level_table.py [BINARY] [--runs N] [--levels A,B,...]

Solves each level once for its script, then plays it N times as a whole
process in a fresh save folder with --timing-report, and prints per level:
moves, game seconds, the loop's speed-up (game seconds over the wall time of
every phase but start-up), the whole process's (game seconds over the
process's wall time measured from outside), both medians of the runs, and
the share of the loop spent in physics. Beside them, the floors: a process
that only starts (--version) and the run of the same binary with no frames.
Last, the slowest levels by loop speed-up, each with the phases that take
most of its loop, which is where to look first.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLOCK = "1700000000"
LOOP_TARGET = 2000.0
WHOLE_TARGET = 1000.0
SLOWEST = 10


def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def play(binary, level, script, work):
    save = tempfile.mkdtemp(dir=work)
    report = os.path.join(work, "timing.json")
    wall = timed([binary, "--headless", "--world", "2", "--level", str(level), "--clock", CLOCK,
                  "--script", script, "--save-dir", save, "--timing-report", report])
    with open(report) as f:
        timing = json.load(f)
    shutil.rmtree(save)
    return wall, timing


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "tarvello"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--levels", default="")
    args = parser.parse_args()
    data = os.path.join(here, "..", "data", "levels")
    count = len([n for n in os.listdir(data) if n.endswith(".json")])
    levels = [int(x) for x in args.levels.split(",") if x] or list(range(count))
    work = tempfile.mkdtemp(prefix="tarvello-levels-")
    try:
        start_only = []
        for _ in range(args.runs):
            save = tempfile.mkdtemp(dir=work)
            start_only.append(timed([args.binary, "--headless", "--world", "2", "--clock", CLOCK,
                                     "--save-dir", save]))
            shutil.rmtree(save)
        version = statistics.median(timed([args.binary, "--version"]) for _ in range(args.runs))
        print(f"floors: process start (--version) {version * 1000:.1f} ms; play world start, no frames "
              f"{statistics.median(start_only) * 1000:.1f} ms; targets: loop >= {LOOP_TARGET:.0f}x, "
              f"whole process >= {WHOLE_TARGET:.0f}x (medians of {args.runs} runs)")
        print(f"{'level':>5} {'moves':>5} {'game s':>7} {'loop x':>8} {'whole x':>8} {'physics':>8} {'fog':>6}")
        loops, wholes, shares = [], [], {}
        for level in levels:
            script = os.path.join(work, f"level{level}.json")
            subprocess.run([args.binary, "solve", "--level", str(level), "--write-script", script],
                           check=True, stdout=subprocess.DEVNULL)
            with open(script) as f:
                moves = sum(1 for step in json.load(f) if "release" in step)
            runs = [play(args.binary, level, script, work) for _ in range(args.runs)]
            game = runs[0][1]["game_seconds"]
            loop_walls = [sum(v for k, v in t["phases_wall"].items() if k != "start_up") for _, t in runs]
            loop = statistics.median(loop_walls)
            whole = statistics.median(w for w, _ in runs)
            physics = statistics.median(t["phases_wall"]["physics"] / lw for (_, t), lw in zip(runs, loop_walls))
            fog = statistics.median(t["phases_wall"]["fog"] / lw for (_, t), lw in zip(runs, loop_walls))
            loops.append(game / loop)
            shares[level] = {k: statistics.median(t["phases_wall"][k] / lw for (_, t), lw in zip(runs, loop_walls))
                             for k in runs[0][1]["phases_wall"] if k != "start_up"}
            wholes.append(game / whole)
            print(f"{level:5d} {moves:5d} {game:7.2f} {game / loop:8.0f} {game / whole:8.0f} {physics:8.0%} "
                  f"{fog:6.0%}", flush=True)
        print(f"median over {len(levels)} levels: loop {statistics.median(loops):.0f}x (lowest "
              f"{min(loops):.0f}x), whole process {statistics.median(wholes):.0f}x (lowest {min(wholes):.0f}x)")
        below = sum(1 for x in loops if x < LOOP_TARGET)
        print(f"{below} of {len(levels)} levels below the loop target; the slowest, with their loop's largest phases:")
        for x, level in sorted(zip(loops, levels))[:SLOWEST]:
            top = sorted(shares[level].items(), key=lambda kv: -kv[1])[:3]
            print(f"{level:5d} {x:8.0f}x  " + ", ".join(f"{name} {share:.0%}" for name, share in top))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())

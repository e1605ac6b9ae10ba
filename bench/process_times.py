#!/usr/bin/env python3
"""Whole-process timings of headless runs, as a player's tool would start them.

usage: bench/process_times.py [BINARY] [--runs N]

Solves levels 0 and 9 once for their winning scripts, then runs each case N
times in a fresh save directory and prints the minimum and median wall time
and the game seconds played per wall second (from the run's dump).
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


def run_once(cmd, work):
    save = tempfile.mkdtemp(dir=work)
    dump = os.path.join(save, "dump.json")
    start = time.perf_counter()
    subprocess.run(cmd + ["--save-dir", save, "--dump-state", dump], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    with open(dump) as f:
        game = json.load(f)["game_time"]
    shutil.rmtree(save)
    return wall, game


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "tarvello"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tarvello-times-")
    try:
        cases = []
        for level in (0, 9):
            script = os.path.join(work, f"level{level}.json")
            subprocess.run([args.binary, "solve", "--level", str(level), "--write-script", script],
                           check=True, stdout=subprocess.DEVNULL)
            cases.append((f"level {level} winning script",
                          [args.binary, "--headless", "--world", "2", "--level", str(level),
                           "--clock", CLOCK, "--script", script]))
        for seconds, runs in ((60, args.runs), (600, max(3, args.runs // 5))):
            cases.append((f"play world {seconds} s",
                          [args.binary, "--headless", "--world", "2", "--clock", CLOCK,
                           "--seconds", str(seconds)], runs))
        for case in cases:
            name, cmd = case[0], case[1]
            runs = case[2] if len(case) > 2 else args.runs
            results = [run_once(cmd, work) for _ in range(runs)]
            walls = [w for w, _ in results]
            game = results[0][1]
            lo, med = min(walls), statistics.median(walls)
            print(f"{name:28s} min {lo * 1000:8.1f} ms ({game / lo:6.0f}x)  "
                  f"median {med * 1000:8.1f} ms ({game / med:6.0f}x)  game {game:.2f} s, {runs} runs")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())

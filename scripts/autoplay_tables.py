#!/usr/bin/env python3
"""First attempts of the three players over levels and seeds, fresh and in a row, as Markdown tables.

Fresh: each level alone on a new store (`--levels L-L`). In a row: one run through the levels in order
on one store (`--levels A-B --move-on`), as a person plays them. Every attempt is a first attempt
(`--max-attempts 1`). At most --jobs runs at once.

    scripts/autoplay_tables.py build/release/app/curbside --levels 1-60 --seeds 1-20 > tables.md
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import tempfile

PLAYERS = ("human", "cautious", "perfect")
MODES = ("fresh", "row")


def numbers(text):
    low, high = (int(x) for x in text.split("-"))
    return list(range(low, high + 1))


def play(binary, player, first, last, seed):
    """The report's attempts of one run, by level."""
    with tempfile.TemporaryDirectory() as data:
        report = os.path.join(data, "report.json")
        command = [binary, "--headless", "--autoplay", "--player", player, "--levels", f"{first}-{last}",
                   "--max-attempts", "1", "--seed", str(seed), "--data-dir", data, "--report", report]
        if last > first:
            command.append("--move-on")
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        try:
            with open(report, encoding="utf-8") as f:
                attempts = json.load(f)["attempts"]
        except (OSError, ValueError, KeyError):
            attempts = []
    return {a["level"]: a["result"] == "completed" for a in attempts}


def measure(binary, levels, seeds, jobs):
    """completed[player][mode][level] = seeds completed at the first attempt."""
    runs = []
    for player in PLAYERS:
        runs += [(player, "fresh", level, level, seed) for level in levels for seed in seeds]
        runs += [(player, "row", levels[0], levels[-1], seed) for seed in seeds]
    completed = {p: {m: {level: 0 for level in levels} for m in MODES} for p in PLAYERS}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = pool.map(lambda r: (r, play(binary, r[0], r[2], r[3], r[4])), runs)
        for (player, mode, _, _, _), levelsDone in results:
            for level, done in levelsDone.items():
                completed[player][mode][level] += 1 if done else 0
    return completed


def tables(completed, levels, seeds):
    n = len(seeds)
    out = ["| level | " + " | ".join(f"{p}, {'fresh' if m == 'fresh' else 'in a row'}"
                                     for p in PLAYERS for m in MODES) + " |",
           "|---" * (1 + len(PLAYERS) * len(MODES)) + "|"]
    for level in levels:
        out.append(f"| {level} | " + " | ".join(f"{completed[p][m][level]}/{n}" for p in PLAYERS for m in MODES)
                   + " |")
    out += ["", "| levels | " + " | ".join(f"{p}, {'fresh' if m == 'fresh' else 'in a row'}"
                                           for p in PLAYERS for m in MODES) + " |",
            "|---" * (1 + len(PLAYERS) * len(MODES)) + "|"]
    for start in range(levels[0], levels[-1] + 1, 10):
        decade = [level for level in levels if start <= level < start + 10]
        cells = []
        for p in PLAYERS:
            for m in MODES:
                done = sum(completed[p][m][level] for level in decade)
                cells.append(f"{100 * done / (n * len(decade)):.0f} %")
        out.append(f"| {decade[0]}-{decade[-1]} | " + " | ".join(cells) + " |")
    lowest = []
    for p in PLAYERS:
        for m in MODES:
            level = min(levels, key=lambda lv: completed[p][m][lv])
            lowest.append(f"{completed[p][m][level]}/{n} (level {level})")
    out.append("| lowest level | " + " | ".join(lowest) + " |")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--levels", default="1-60")
    parser.add_argument("--seeds", default="1-20")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    levels, seeds = numbers(args.levels), numbers(args.seeds)
    print(tables(measure(os.path.abspath(args.binary), levels, seeds, args.jobs), levels, seeds), end="")


if __name__ == "__main__":
    main()

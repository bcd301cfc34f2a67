#!/usr/bin/env python3
"""Judges an autoplay soak run from its JSON report and its stderr log.

The run passes when the process exited 0 or 1 (1: some level's tries ran out and the bot moved on),
every level of the range was played, the log holds no sanitizer report, and resident memory is flat.

Flat: the levels after the warm-up are split in quarters; the median resident memory at the end of
each level in the last quarter may exceed the first quarter's median by at most MAX_GROWTH_KB. The
warm-up is the first pass through the 60 levels of the level table (past 60 the game plays table
levels 21 to 60 again): memory rises there as each level's content is first used and as the
sanitizer's quarantine of freed memory fills. Over levels 61 to 200 a leak of 200 kB a level fails,
over levels 61 to 1000 one of 25 kB; the drift and noise of a steady run (medians 9 MB apart over
200 levels, 5 MB over 1000, single levels up to 55 MB apart) do not.

Usage: soak_check.py REPORT.json STDERR.log EXIT_STATUS FIRST LAST
       soak_check.py --self-test
"""
import json
import re
import statistics
import sys

WARMUP_LEVELS = 60
MAX_GROWTH_KB = 16 * 1024
SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)")


def level_rss(attempts):
    """Resident memory (kB) at the end of each level's last attempt, in level order."""
    by_level = {}
    for attempt in attempts:
        by_level[attempt["level"]] = attempt["rssKb"]
    return [by_level[level] for level in sorted(by_level)]


def flatness(rss):
    """(first-quarter median, last-quarter median, growth) in kB after the warm-up, or None when too
    few levels are left to judge."""
    steady = rss[WARMUP_LEVELS:]
    quarter = len(steady) // 4
    if quarter < 2:
        return None
    first = statistics.median(steady[:quarter])
    last = statistics.median(steady[-quarter:])
    return first, last, last - first


def judge(report, log, status, first_level, last_level):
    """The list of faults of a run; empty when it passed."""
    faults = []
    if status not in (0, 1):
        faults.append(f"exit status {status}")
    for line in log.splitlines():
        if SANITIZER_REPORT.search(line):
            faults.append("sanitizer report: " + line.strip()[:200])
            break
    attempts = report.get("attempts", [])
    played = sorted({a["level"] for a in attempts})
    wanted = list(range(first_level, last_level + 1))
    if played != wanted:
        missing = sorted(set(wanted) - set(played))
        faults.append(f"levels not played: {missing[:10]}{' ...' if len(missing) > 10 else ''}")
    rss = level_rss(attempts)
    if any(kb <= 0 for kb in rss):
        faults.append("an attempt has no resident memory figure")
        return faults
    figures = flatness(rss)
    if figures is None:
        faults.append(f"{len(rss)} levels are too few to judge memory (need {WARMUP_LEVELS + 8})")
    elif figures[2] > MAX_GROWTH_KB:
        faults.append(f"resident memory grew {figures[2] / 1024:.1f} MB from the first to the last "
                      f"quarter (limit {MAX_GROWTH_KB / 1024:.0f} MB)")
    return faults


def summary(report):
    attempts = report.get("attempts", [])
    rss = level_rss(attempts)
    levels = sorted({a["level"] for a in attempts})
    completed = len({a["level"] for a in attempts if a["result"] == "completed"})
    lines = [f"soak: {len(levels)} levels played ({completed} completed), {len(attempts)} attempts, "
             f"{sum(a['frames'] for a in attempts)} frames"]
    if rss:
        lines.append(f"soak: resident memory after level {levels[0]}: {rss[0] / 1024:.1f} MB, "
                     f"after level {levels[-1]}: {rss[-1] / 1024:.1f} MB, peak {max(rss) / 1024:.1f} MB")
    figures = flatness(rss)
    if figures:
        lines.append(f"soak: median after warm-up, first quarter {figures[0] / 1024:.1f} MB, last quarter "
                     f"{figures[1] / 1024:.1f} MB, growth {figures[2] / 1024:+.1f} MB")
    return "\n".join(lines)


def self_test():
    def run(rss_by_level, log="", status=0):
        attempts = [{"level": i + 1, "rssKb": kb, "result": "completed", "frames": 1}
                    for i, kb in enumerate(rss_by_level)]
        return judge({"attempts": attempts}, log, status, 1, len(rss_by_level))

    warm = [100_000 + 6_000 * i for i in range(WARMUP_LEVELS)]
    steady = 200 - WARMUP_LEVELS
    noisy_flat = warm + [500_000 + 60 * i + (i * 7919) % 10_000 for i in range(steady)]
    cases = [
        ("flat after a warm-up", noisy_flat, "", 0, True),
        ("bot moved on past a level", noisy_flat, "", 1, True),
        ("200 kB a level", warm + [500_000 + 200 * i for i in range(steady)], "", 0, False),
        ("25 kB a level over 1000 levels", warm + [500_000 + 25 * i for i in range(1000 - WARMUP_LEVELS)], "",
         0, False),
        ("a 20 MB step halfway", warm + [500_000 + (20_480 if i > steady // 2 else 0) for i in range(steady)],
         "", 0, False),
        ("leak report", noisy_flat, "==1==ERROR: LeakSanitizer: detected memory leaks", 0, False),
        ("UB report", noisy_flat, "a.cpp:3:5: runtime error: signed integer overflow", 0, False),
        ("killed", noisy_flat, "", 134, False),
        ("too few levels", warm + [500_000] * 4, "", 0, False),
    ]
    failed = 0
    for name, rss, log, status, passes in cases:
        faults = run(rss, log, status)
        if (not faults) != passes:
            print(f"soak_check self-test: {name}: expected {'pass' if passes else 'fail'}, got {faults}")
            failed += 1
    missing = judge({"attempts": [{"level": 1, "rssKb": 1, "result": "completed", "frames": 1}]}, "", 0, 1, 2)
    if not any("not played" in f for f in missing):
        print("soak_check self-test: a level missing from the report passed")
        failed += 1
    print(f"soak_check self-test: {len(cases) + 1 - failed} of {len(cases) + 1} cases right")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1]) as f:
        report = json.load(f)
    with open(argv[2], errors="replace") as f:
        log = f.read()
    print(summary(report))
    faults = judge(report, log, int(argv[3]), int(argv[4]), int(argv[5]))
    for fault in faults:
        print("soak: FAIL: " + fault)
    if not faults:
        print("soak: PASS")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

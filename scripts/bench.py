#!/usr/bin/env python3
"""Runs the benchmark set and prints the table: figure, median, floor, ratio, budget, pass/fail.

Google Benchmark figures come from bench/curbside_bench (JSON output, medians over repetitions);
start-up is whole-process timing of the game binary (hyperfine when installed, else a timing loop);
peak memory is the child's maximum resident set from wait4.
"""
import argparse
import glob
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_benchmarks(binary, extra):
    out = subprocess.run([binary, "--benchmark_format=json"] + extra, check=True, capture_output=True,
                         text=True, cwd=ROOT)
    data = json.loads(out.stdout)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "aggregate":
            continue
        parts = [p for p in b["run_name"].split("/")
                 if not p.startswith(("min_time:", "repeats:", "iterations:")) and p != "manual_time"]
        key = "/".join(parts)
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        entry = medians.setdefault(key, {})
        entry[b["aggregate_name"]] = b["real_time"] * scale
        entry[b["aggregate_name"] + "_cpu"] = b["cpu_time"] * scale
        for name in ("pieces", "sprites", "bodies", "driving_share", "allocs_per_frame", "allocs_per_steady_frame",
                     "object_frames", "sim_per_wall", "sim_seconds", "sim_per_game_wall", "bot_share",
                     "plans_per_frame", "build_median_ms"):
            if name in b and b["aggregate_name"] == "median":
                entry[name] = b[name]
    return data["context"], medians


COLD_HOME = os.path.join(tempfile.gettempdir(), "curbside_bench_cold_home")


def evict(paths):
    """Drops the page cache of every file under `paths` (what a cold start has to read again) and
    empties the home the cold runs use, so that no user cache (fontconfig and the like) survives."""
    shutil.rmtree(COLD_HOME, ignore_errors=True)
    os.makedirs(COLD_HOME)
    for top in paths:
        files = [top] if os.path.isfile(top) else glob.glob(os.path.join(top, "**", "*"), recursive=True)
        for f in files:
            if not os.path.isfile(f):
                continue
            try:
                fd = os.open(f, os.O_RDONLY)
            except OSError:
                continue
            try:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            finally:
                os.close(fd)


def cold_files(app):
    libs = subprocess.run(["ldd", app], capture_output=True, text=True).stdout
    paths = [app] + [part for line in libs.splitlines() for part in line.split() if part.startswith("/")]
    return paths + [os.path.join(ROOT, "assets"), os.path.join(ROOT, "content"), "/usr/share/fonts",
                    "/var/cache/fontconfig"]


def resident_fraction(path):
    """Share of a file's pages in the page cache (from fincore), or None when unknown."""
    if not shutil.which("fincore"):
        return None
    out = subprocess.run(["fincore", "-b", "-n", "-o", "RES,SIZE", path], capture_output=True, text=True).stdout.split()
    return int(out[0]) / max(1, int(out[1])) if len(out) == 2 else None


def time_process(command, runs, warmup, prepare=None, env=None):
    """Median wall seconds of `command` and its mean CPU seconds (user + system)."""
    times, cpu = [], []
    for i in range(warmup + runs):
        if prepare:
            subprocess.run(prepare, shell=True, check=True)
        before = os.times()
        begin = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, cwd=ROOT, env=env)
        if i >= warmup:
            times.append(time.perf_counter() - begin)
            after = os.times()
            cpu.append(after.children_user + after.children_system - before.children_user - before.children_system)
    return statistics.median(times), statistics.median(cpu)


def peak_rss_mb(command):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, cwd=ROOT)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        raise RuntimeError(f"{command[0]} failed")
    return usage.ru_maxrss / 1024.0


def start_xvfb(screen="1920x1080"):
    """A fresh Xvfb with a screen of `screen` pixels: its display name and process."""
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{screen}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
            break
        time.sleep(0.1)
    return display, xvfb


def window_env(display, home, driver=None):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"))
    env.pop("SDL_RENDER_DRIVER", None)
    if driver:
        env["SDL_RENDER_DRIVER"] = driver
    return env


def area(size):
    w, h = size.split("x")
    return int(w) * int(h)


def window_run(app, seconds, driver=None, level=60, size="540x960"):
    """The game in a `size` window under Xvfb (a screen at least 1920x1080, and as large as the window)
    for `seconds`, the bot playing from `level` on (or the levels "A-B"); the frame stats it wrote, with
    the game's peak resident memory in MB as "rssMb" (None when no window could be had)."""
    with tempfile.TemporaryDirectory(prefix="curbside_window_") as home:
        display, xvfb = start_xvfb(max(size, "1920x1080", key=area))
        try:
            stats = os.path.join(home, "frames.json")
            game = subprocess.Popen([app, "--bot", "--levels", str(level), "--frames", str(seconds * 60), "--size",
                                     size, "--frame-stats", stats], env=window_env(display, home, driver),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=ROOT)
            deadline = time.monotonic() + seconds * 4 + 60
            while True:
                pid, _, usage = os.wait4(game.pid, os.WNOHANG)
                if pid:
                    break
                if time.monotonic() > deadline:
                    game.kill()
                    _, _, usage = os.wait4(game.pid, 0)
                    break
                time.sleep(0.2)
            game.returncode = 0  # reaped above
            if not os.path.exists(stats):
                return None
            data = json.load(open(stats))
            data["rssMb"] = usage.ru_maxrss / 1024.0
            return data if data["renderer"] != "none" else None
        finally:
            xvfb.terminate()
            xvfb.wait()


def after_first_second(run):
    """The frame intervals (ms) of a window run from one second after its level's scene loaded on."""
    loaded = run["start"][run["sceneLoads"][0]] if run["sceneLoads"] else run["start"][0]
    return [t for t, begun in zip(run["ms"]["interval"], run["start"]) if begun >= loaded + 1.0]


def level_changes(run):
    """Milliseconds from the start of each frame that took the level-end tap and loaded the next level
    to the end of the present of the frame after it (the new level's first frame, its level built)."""
    ms, start = run["ms"], run["start"]
    out = []
    for k in run["sceneLoads"][1:]:
        if k + 1 < run["frames"]:
            end = start[k + 1] * 1000 + sum(ms[p][k + 1] for p in ("update", "physics", "draw", "present"))
            out.append(end - start[k] * 1000)
    return out


def process_cpu(pid):
    """User + system seconds of a running process (every thread)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rest_run(app, measure=10.0):
    """The game in a window under Xvfb, untouched: its CPU use (share of a core, every thread) over
    `measure` seconds on the home screen, paused with P, and with its window hidden; and the
    milliseconds from the P that resumes it (handed to a running xdotool) to the end of the first frame
    shown after it. None when no window could be had."""
    with tempfile.TemporaryDirectory(prefix="curbside_rest_") as home:
        display, xvfb = start_xvfb()
        env = window_env(display, home)
        stats = os.path.join(home, "frames.json")
        # Enough frames for the home screen and a little after the resume; paused frames do not count.
        frames = int((7 + measure + 6) * 60)
        game = subprocess.Popen([app, "--size", "540x960", "--frames", str(frames), "--frame-stats", stats], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=ROOT)
        try:
            found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Curbside"], env=env,
                                   capture_output=True, text=True, timeout=60).stdout.split()
            if not found:
                return None
            window = found[0]

            def cpu_share():
                c0, t0 = process_cpu(game.pid), time.monotonic()
                time.sleep(measure)
                return (process_cpu(game.pid) - c0) / (time.monotonic() - t0)

            def xdo(*command):
                subprocess.run(["xdotool", *command], env=env, check=True)

            time.sleep(6)  # the splash goes after 4 s
            out = {"home": cpu_share()}
            xdo("key", "--window", window, "p")
            time.sleep(1)
            out["paused"] = cpu_share()
            # The resuming P from an xdotool that is already running, so that its start is not timed.
            keys = subprocess.Popen(["xdotool", "-"], env=env, stdin=subprocess.PIPE, text=True)
            time.sleep(0.5)
            pressed = time.monotonic()
            keys.communicate(f"key --window {window} p\n", timeout=30)
            time.sleep(1)
            xdo("windowunmap", window)
            time.sleep(1)
            out["hidden"] = cpu_share()
            xdo("windowmap", window)
            game.wait(timeout=120)
            run = json.load(open(stats))
            ms = run["ms"]
            answer = next((i for i, begun in enumerate(run["start"]) if begun >= pressed and ms["present"][i] > 0), None)
            if answer is None:
                return None
            out["answer"] = (run["start"][answer] - pressed) * 1000 + sum(
                ms[p][answer] for p in ("update", "physics", "draw", "present"))
            return out
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
            xvfb.terminate()
            xvfb.wait()


def free_display():
    n = 90
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def first_build(cores):
    """A fresh clone of this commit built on `cores` without ccache: seconds from `make play` to the game's
    window (under Xvfb), and seconds of `make test` with its exit status (its output goes to
    build/first-build-test.log)."""
    pin = ["taskset", "-c", cores]
    env = {k: v for k, v in os.environ.items() if not k.startswith(("CCACHE", "MAKEFLAGS", "JOBS"))}
    env["CCACHE_DISABLE"] = "1"
    with tempfile.TemporaryDirectory(prefix="curbside_first_build_") as top:
        os.chmod(top, 0o755)  # the store tests run a client as nobody from the build tree
        clone = os.path.join(top, "curbside")
        subprocess.run(["git", "clone", "--quiet", ROOT, clone], check=True)
        display = free_display()
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            play_env = dict(env, DISPLAY=display, SDL_AUDIODRIVER="dummy")
            begin = time.monotonic()
            play = subprocess.Popen(pin + ["make", "play"], cwd=clone, env=play_env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)
            window = None
            while play.poll() is None:
                found = subprocess.run(["xdotool", "search", "--name", "^Curbside"], env=play_env,
                                       capture_output=True, text=True).stdout.strip()
                if found:
                    window = time.monotonic() - begin
                    break
                time.sleep(0.2)
            if play.poll() is None:
                os.killpg(play.pid, 15)
            play.wait()
        finally:
            xvfb.terminate()
            xvfb.wait()
        begin = time.monotonic()
        os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
        with open(os.path.join(ROOT, "build", "first-build-test.log"), "w") as log:
            test = subprocess.run(pin + ["make", "test"], cwd=clone, env=env, stdout=log, stderr=subprocess.STDOUT)
        return window, time.monotonic() - begin, test.returncode


def percentile(values, share):
    """The value below which `share` of the values lie (nearest rank), as the frame stats count it."""
    ordered = sorted(values)
    return ordered[min(len(ordered), max(1, math.ceil(share * len(ordered)))) - 1]


def linear_fit(points):
    """Least-squares line through (x, y) points and its R squared."""
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    sxy = sum((x - mx) * (y - my) for x, y in points)
    slope = sxy / sxx if sxx else 0.0
    intercept = my - slope * mx
    ss_res = sum((y - intercept - slope * x) ** 2 for x, y in points)
    ss_tot = sum((y - my) ** 2 for _, y in points)
    return slope, intercept, 1 - ss_res / ss_tot if ss_tot else 1.0


def large_windows(app, add, rows):
    """Windows larger than 1080x1920 draw a frame of that many pixels: their memory stays under 400 MB
    and their frame time within that of a 1080x1920 window (20 s of the bot on levels 1 to 3 each)."""
    reference = window_run(app, 20, level="1-3", size="1080x1920")
    if not reference:
        rows.append(("window 1080x1920 under Xvfb", "no window", "-", "-", "(reference)", "FAIL"))
        return
    budget = reference["summary"]["total"]["p99"] * 1.25 + 1
    for size in ("1080x1920", "3840x2160", "2160x3840", "8192x8192"):
        run = reference if size == "1080x1920" else window_run(app, 20, level="1-3", size=size)
        if not run:
            rows.append((f"window {size} under Xvfb", "no window", "-", "-", "< 400 MB", "FAIL"))
            continue
        add(f"window {size} under Xvfb, 20 s of levels 1-3, bot, {run['renderer']}: peak resident memory",
            run["rssMb"], "MB", "< 400 MB", run["rssMb"] < 400)
        p99 = run["summary"]["total"]["p99"]
        if size == "1080x1920":
            add("  the same: frame time p99 (update, physics, draw, present)", p99, "ms", "(reference)", True)
        else:
            add("  the same: frame time p99", p99, "ms", f"<= {budget:.1f} ms (1080x1920's x 1.25 + 1)",
                p99 <= budget)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--filter", help="only the Google Benchmark figures matching this regex")
    parser.add_argument("--first-build", metavar="CORES",
                        help="also time a fresh clone's `make play` and `make test` pinned to these cores (0,1)")
    parser.add_argument("--windows", action="store_true",
                        help="only the large windows' memory and frame time (3840x2160, 2160x3840, 8192x8192)")
    parser.add_argument("--evict", nargs="+", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.evict:
        evict(args.evict)
        return 0

    bench = os.path.join(args.build, "bench", "curbside_bench")
    app = os.path.join(args.build, "app", "curbside")
    extra = [f"--benchmark_filter={args.filter}"] if args.filter else []
    if args.windows:
        args.filter = "^$"  # none of the other figures
        context, m = {}, {}
    else:
        context, m = run_benchmarks(bench, extra)
    rows = []  # figure, median, floor, ratio, budget text, pass

    def add(figure, value, unit, budget, ok, floor=None):
        ratio = f"{value / floor:.2f}" if floor else "-"
        floor_text = f"{floor:.3f} {unit}" if floor else "-"
        rows.append((figure, f"{value:.3f} {unit}", floor_text, ratio, budget, "pass" if ok else "FAIL"))

    levels = {int(k.split("/")[1]): v for k, v in m.items() if k.startswith("levelBuild/")}
    if levels:
        for level in (1, 30, 60):
            if level in levels:
                v = levels[level]["median"]
                budget, ok = ("< 1 ms", v < 1.0) if level == 60 else ("< 2 ms", v < 2.0)
                add(f"level build, level {level} ({int(levels[level]['pieces'])} pieces)", v, "ms", budget, ok)
        worst = max(levels, key=lambda lv: levels[lv]["median"])
        add(f"level build, slowest of {len(levels)} (level {worst})", levels[worst]["median"], "ms",
            "< 2 ms", levels[worst]["median"] < 2.0)
        # Fitted to each level's middle build, which a build that waited for a CPU does not move.
        slope, intercept, r2 = linear_fit([(v["pieces"], v["build_median_ms"]) for v in levels.values()])
        rows.append(("level build growth with pieces", f"{slope * 1000:.2f} us/piece + {intercept:.3f} ms",
                     "-", f"R2 {r2:.2f}", "about linear (R2 >= 0.8)", "pass" if r2 >= 0.8 else "FAIL"))

    if "levelFrame" in m:
        v = m["levelFrame"]["median"]
        driving = m["levelFrame"].get("driving_share", 0) * 100
        add(f"logic + physics per fixed step, level 60, all traffic, bot driving ({driving:.0f} % of frames)", v,
            "ms", "< 0.06 ms", v < 0.06)
    if "physicsStepEngine" in m and "physicsStepRaw" in m:
        v, floor = m["physicsStepEngine"]["median"], m["physicsStepRaw"]["median"]
        add(f"physics step, {int(m['physicsStepEngine']['bodies'])} moving bodies", v, "ms", "<= 1.5 x floor",
            v <= 1.5 * floor, floor)
    for size in ("540/960", "1080/1920"):
        if f"renderEngine/{size}" in m and f"renderRaw/{size}" in m:
            v, floor = m[f"renderEngine/{size}"]["median"], m[f"renderRaw/{size}"]["median"]
            sprites = int(m[f"renderEngine/{size}"]["sprites"])
            if size == "540/960":
                budget, ok = "<= 1.3 x floor, < 5 ms", v <= 1.3 * floor and v < 5.0
            else:
                budget, ok = "(reported)", True
            add(f"frame render {size.replace('/', 'x')}, software, {sprites} draws", v, "ms", budget, ok, floor)
            cpu, floor_cpu = m[f"renderEngine/{size}"]["median_cpu"], m[f"renderRaw/{size}"]["median_cpu"]
            add("  the same, CPU time (what a loaded machine's waits leave out)", cpu, "ms", "(reported)", True,
                floor_cpu)
    if "steadyFrame" in m:
        f = m["steadyFrame"]
        rows.append(("allocations per frame, level 60 drawn, bot driving, all frames", f"{f['allocs_per_frame']:.2f}",
                     "-", "-", "(reported)", "pass"))
        v = f["allocs_per_steady_frame"]
        share = (1 - f["object_frames"]) * 100
        rows.append((f"allocations per frame without objects coming or going ({share:.0f} % of frames)", f"{v:.2f}",
                     "-", "-", "0 (< 0.5: none every frame)", "pass" if v < 0.5 else "FAIL"))
    for level, budget in ((10, 1000), (60, 500)):
        for player, name in ((0, "perfect player"), (1, "person's model")):
            key = f"autoplayLevel/{level}/{player}"
            if key in m:
                v = m[key]["sim_per_wall"]
                rows.append((f"headless autoplay, level {level}, {name} ({m[key]['sim_seconds']:.0f} s simulated), sim s per wall s",
                             f"{v:.0f} x", "-", "-", f">= {budget} x", "pass" if v >= budget else "FAIL"))
            split = m.get(f"autoplaySplit/{level}/{player}")
            if split:
                rows.append((f"  the same, game alone (the bot's look, {split['bot_share'] * 100:.0f} % of the time, "
                             f"plans on {split['plans_per_frame'] * 100:.0f} % of frames, left out)",
                             f"{split['sim_per_game_wall']:.0f} x", "-", "-", "(reported)", "pass"))

    if not args.filter and os.path.exists(app):
        shot = os.path.join(tempfile.gettempdir(), "curbside_bench_first_frame.png")
        # The game's own first frame: the start-up scene, drawn offscreen after one frame.
        first_frame = [app, "--headless", "--frames", "1", "--screenshot", shot]
        warm, warm_cpu = time_process(first_frame, runs=15, warmup=3)
        add("start-up to first frame, warm (--headless --frames 1 --screenshot)", warm, "s", "< 0.25 s", warm < 0.25)
        add("  the same, CPU time (user + system)", warm_cpu, "s", "(reported)", True)
        prepare = " ".join([sys.executable, os.path.abspath(__file__), "--evict"] + cold_files(app))
        cold_env = dict(os.environ, HOME=COLD_HOME, XDG_CACHE_HOME=os.path.join(COLD_HOME, "cache"),
                        XDG_DATA_HOME=os.path.join(COLD_HOME, "data"))
        cold, cold_cpu = time_process(first_frame, runs=5, warmup=0, prepare=prepare, env=cold_env)
        evict(cold_files(app))
        left = resident_fraction(app)
        how = "page cache dropped" if left is not None and left < 0.5 else "page cache NOT droppable here"
        add(f"start-up to first frame, cold (fresh home, {how})", cold, "s", "< 0.5 s", cold < 0.5)
        add("  the same, CPU time (user + system)", cold_cpu, "s", "(reported)", True)
        level = [app, "--content-dir", ROOT, "--dump-level", "60"]
        build, _ = time_process(level, runs=10, warmup=2)
        add("process: load content, build level 60 (--dump-level 60)", build, "s", "(reported)", True)
        peak = max(peak_rss_mb(level), peak_rss_mb(first_frame))
        add("peak resident memory (level 60 build, first frame)", peak, "MB", "< 200 MB", peak < 200)

    if not args.filter and os.path.exists(app) and shutil.which("Xvfb"):
        # The machine's default renderer first, then the other of software and OpenGL beside it.
        default = window_run(app, 60)
        other = None
        if default:
            other_driver = "opengl" if default["renderer"] == "software" else "software"
            other = window_run(app, 60, other_driver)
        for label, run in (("default", default), ("other", other)):
            if not run:
                rows.append((f"window 540x960 under Xvfb, 60 s of level 60, bot, {label} renderer", "no window", "-",
                             "-", "p99 <= 17.2 ms", "FAIL" if label == "default" else "pass"))
                continue
            name = run["renderer"]
            settled = after_first_second(run)
            p99, longest = percentile(settled, 0.99), max(settled)
            over = sum(1 for t in settled if t > 25)
            if label == "default":
                add(f"window 540x960 under Xvfb, 60 s of level 60, bot, {name} (default): frame interval p99 "
                    "after the level's first second", p99, "ms", "<= 17.2 ms", p99 <= 17.2)
                add(f"  the same, longest frame interval ({over} of {len(settled)} frames over 25 ms)", longest, "ms",
                    "<= 25 ms", longest <= 25)
            else:
                add(f"window 540x960 under Xvfb, the same with {name}: frame interval p99 after the first second",
                    p99, "ms", "(reported)", True)
                add(f"  the same, longest frame interval ({over} of {len(settled)} frames over 25 ms)", longest, "ms",
                    "(reported)", True)
            s = run["summary"]
            work = ", ".join(f"{phase} {s[phase]['p50']:.2f}" for phase in ("update", "physics", "draw", "present"))
            rows.append((f"  {name}: median ms per frame of {work}", f"{s['total']['p50']:.3f} ms", "-", "-",
                         "(reported)", "pass"))
        # Level 1 ends within the run: the bot taps the level-end panel's button and level 2 loads.
        changes = window_run(app, 45, level=1)
        change = level_changes(changes) if changes else []
        if change:
            add(f"level change under Xvfb, level-end tap to the next level's first frame shown ({len(change)} "
                "changes, the slowest)", max(change), "ms", "<= 100 ms", max(change) <= 100)
        else:
            rows.append(("level change under Xvfb, level-end tap to the next level's first frame", "no change", "-",
                         "-", "<= 100 ms", "FAIL"))
        rest = rest_run(app)
        if rest:
            add("window at rest under Xvfb: CPU of the home screen (its hint pulses, 15 frames a second), share of "
                "a core over 10 s", rest["home"] * 100, "%", "<= 15 %", rest["home"] <= 0.15)
            add("  paused with P, share of a core over 10 s", rest["paused"] * 100, "%", "<= 3 %", rest["paused"] <= 0.03)
            add("  window hidden (minimised; Xvfb has no window manager), share of a core over 10 s",
                rest["hidden"] * 100, "%", "<= 3 %", rest["hidden"] <= 0.03)
            add("  P while paused to the frame shown (from handing the key to xdotool)", rest["answer"], "ms",
                "<= 16.7 ms (a frame)", rest["answer"] <= 1000 / 60)
        else:
            rows.append(("window at rest under Xvfb", "no window", "-", "-", "<= 3 %", "FAIL"))

    if (args.windows or not args.filter) and os.path.exists(app) and shutil.which("Xvfb"):
        large_windows(app, add, rows)

    if args.first_build:
        window, test_seconds, status = first_build(args.first_build)
        cores = len(args.first_build.split(","))
        if window is None:
            rows.append((f"fresh clone to the first window, make play, {cores} cores", "no window", "-", "-",
                         "< 4 min", "FAIL"))
        else:
            add(f"fresh clone to the first window, make play, {cores} cores", window / 60, "min", "< 4 min",
                window < 240)
        add(f"fresh clone, make test, {cores} cores (exit status {status})", test_seconds / 60, "min", "< 25 min",
            status == 0 and test_seconds < 1500)

    headers = ("figure", "median", "floor", "ratio", "budget", "result")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(6)]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(f"host: {context.get('host_name', '?')}, {context.get('num_cpus', '?')} CPUs at "
          f"{context.get('mhz_per_cpu', '?')} MHz, load {context.get('load_avg', [])}")
    print(line(headers))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 1 if any(r[5] == "FAIL" for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Budgets of the game's page (build/web), measured in headless Chromium with SwiftShader WebGL:

  slow link  a phone's slow link (1.6 Mbit/s down, 562 ms round trip, emulated), cold cache, the
             precompressed files served as a static host serves them: page request to the first
             frame at most 5 s, to the home screen (the splash's 4 s gone) at most 9 s, every byte
             the page received at most 0.85 MB; median of --slow-runs
  start-up   page request to the first frame of the game scene (the level under the home screen),
             under 3 s, from a local server with a cold cache; median of --runs
  level 60   the bot plays level 60 with its traffic: p95 of the page's frame intervals under 16.7 ms;
             the game's own work per frame beside it, to tell what limits the frame rate; and again
             at device ratio 3 (a phone's dense screen, the drawing buffer capped by the page), p95 at
             most 17.5 ms

Prints one line per figure with its budget and pass/fail; exits 1 when a budget is missed."""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

WIDTH, HEIGHT = 390, 844


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def line(name, value, unit, budget, ok, extra=""):
    print("%-34s %10.2f %-3s budget %-10s %s%s" % (name, value, unit, budget, "pass" if ok else "FAIL", extra))
    return ok


# The slow link: 1.6 Mbit/s down, 750 kbit/s up, 562 ms round trip.
SLOW_LINK = {"offline": False, "latency": 562, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}


def sizes(folder):
    """Each shipped file's size as it is and precompressed."""
    for name in sorted(os.listdir(folder)):
        if name.endswith((".br", ".gz")):
            continue
        path = os.path.join(folder, name)
        packed = ["%8.1f" % (os.path.getsize(path + s) / 1024) if os.path.exists(path + s) else "       -"
                  for s in (".gz", ".br")]
        print("  %-32s %8.1f kB, gzip %s kB, brotli %s kB" % (name, os.path.getsize(path) / 1024, *packed))


def cold(page, server):
    """A first visit: nothing of the page in the browser's cache or storage, no service worker."""
    page.send("Network.enable")
    page.send("Network.clearBrowserCache")
    page.send("Storage.clearDataForOrigin", {"origin": server.url.rstrip("/"), "storageTypes": "all"})


def slow_link(browser, server, runs):
    firsts, homes, received = [], [], []
    for _ in range(runs):
        page = browser.page(WIDTH, HEIGHT)
        cold(page, server)
        page.send("Network.emulateNetworkConditions", SLOW_LINK)
        mark = len(browser.events)
        began = time.monotonic()
        page.navigate(server.url + "index.html")
        page.wait_for(page.state, 120, "the first frame", poll=0.02)
        firsts.append(page.evaluate("Module.curbside.marks.frame") / 1000)
        page.wait_for(lambda: (lambda s: s and s.get("scene") == 1 and not s.get("splash"))(page.state()), 120,
                      "the home screen", poll=0.02)
        homes.append(time.monotonic() - began)
        browser.pump(1)
        received.append(sum(e["params"]["encodedDataLength"] for e in browser.events[mark:]
                            if e.get("sessionId") == page.session and e["method"] == "Network.loadingFinished"))
        page.send("Page.close")
    print("  first frame %s s, home screen %s s, received %s MB" % (
        ["%.2f" % t for t in firsts], ["%.2f" % t for t in homes], ["%.3f" % (b / 1e6) for b in received]))
    ok = line("slow link: request to first frame", statistics.median(firsts), "s", "5 s",
              statistics.median(firsts) <= 5)
    ok = line("slow link: request to home screen", statistics.median(homes), "s", "9 s",
              statistics.median(homes) <= 9) and ok
    return line("slow link: bytes received", statistics.median(received) / 1e6, "MB", "0.85 MB",
                statistics.median(received) <= 0.85e6) and ok


def startup(browser, server, runs):
    firsts, scenes, marks = [], [], []
    for _ in range(runs):
        page = browser.page(WIDTH, HEIGHT)
        cold(page, server)
        began = time.monotonic()
        page.navigate(server.url + "index.html")
        page.wait_for(page.state, 60, "the first frame", poll=0.01)
        firsts.append(time.monotonic() - began)
        marks.append(page.evaluate("Module.curbside.marks"))
        page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the game scene", poll=0.01)
        scenes.append(time.monotonic() - began)
        page.send("Page.close")
    for name in ("runtime", "frame"):
        print("  %-6s at %s ms of the page's clock" % (name, [round(m.get(name, -1)) for m in marks]))
    print("  first frame (start-up scene): median %.2f s of %s" % (statistics.median(firsts),
                                                                    ["%.2f" % t for t in firsts]))
    return line("request to game scene (median)", statistics.median(scenes), "s", "3 s",
                statistics.median(scenes) < 3, "   runs %s" % ["%.2f" % t for t in scenes])


def level60(browser, server, seconds, scale=1, budget=16.7):
    page = browser.page(WIDTH, HEIGHT, scale=scale)
    page.navigate(server.url + "index.html?autoplay=60-60&seed=1")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "level 60")
    browser.pump(3)
    page.evaluate("window.__gaps = []; (function tick(t) { if (window.__last) __gaps.push(t - __last);"
                  " window.__last = t; requestAnimationFrame(tick); })(performance.now())")
    browser.pump(seconds)
    gaps = page.evaluate("__gaps")
    work = page.evaluate("Module.curbside.frameWork")
    state = page.state()
    print("  %d frames in %.0f s (%.1f per second); level %s, autoplay %s" %
          (len(gaps), seconds, len(gaps) / seconds, state.get("level"), state.get("autoplay")))
    print("  game's work per frame: median %.2f ms, p95 %.2f ms, max %.2f ms" %
          (statistics.median(work), percentile(work, 95), max(work)))
    p95 = percentile(gaps, 95)
    canvas = page.evaluate("Module.canvas.width + 'x' + Module.canvas.height")
    page.send("Page.close")  # the next page's game waits for this one's tab lock
    name = "level 60 frame interval p95" + (", ratio %g" % scale if scale != 1 else "")
    return line(name, p95, "ms", "%g ms" % budget, p95 <= budget,
                "   median %.2f ms; canvas %s" % (statistics.median(gaps), canvas))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", nargs="?", default="build/web")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--slow-runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    sizes(args.folder)
    server = cdp.Server(args.folder)
    browser = cdp.Browser()
    ok = True
    try:
        ok = slow_link(browser, server, args.slow_runs) and ok
        ok = startup(browser, server, args.runs) and ok
        ok = level60(browser, server, args.seconds) and ok
        # A phone's dense screen (390x844 CSS pixels at device ratio 3).
        ok = level60(browser, server, args.seconds, scale=3, budget=17.5) and ok
    finally:
        browser.close()
        server.close()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()

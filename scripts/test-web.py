#!/usr/bin/env python3
"""The game's page in headless Chromium and its build under Node. One check per run:

  home      the page loads with no console error; the home screen is drawn, its buttons where the
            desktop build puts them at the same size
  hold      a press and hold on the canvas starts the taxi: the road moves under it
  autoplay  ?autoplay=1-3&seed=7 completes levels 1 to 3 in the page; a reload shows level 4 and the
            same cash (the browser kept the progress)
  ship      one build named by its contents' hash, loaded by that name; .br and .gz beside each file;
            the server sends the encoding a request accepts, and the page starts from the brotli files
  offline   the manifest (name, portrait, standalone, theme colour, 192 and 512 px icons) and the
            favicon; a next build on the server replaces the kept one on the next visit; offline, the
            page starts the kept build with its progress
  node      `node curbside.js --autoplay --levels 1-3 --seed 7 --report` completes the same levels as
            the desktop build, with the same report but for the process's memory figure, written
            outside Node's folder; a path under no folder of the disk stops the run with its name

Exits 77 (skipped) when the page or Chromium is missing."""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "web"))
import cdp  # noqa: E402

WIDTH, HEIGHT = 390, 844
SKIP = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def blocks(image, x0, y0, x1, y1, size=10):
    """Mean colour of each size x size block in the box (fractions of the image)."""
    width, height, rows = image
    out = {}
    for by in range(int(y0 * height) // size, int(y1 * height) // size):
        for bx in range(int(x0 * width) // size, int(x1 * width) // size):
            total = [0, 0, 0]
            for y in range(by * size, by * size + size):
                for x in range(bx * size, bx * size + size):
                    for c in range(3):
                        total[c] += rows[y][x][c]
            out[(bx, by)] = tuple(t / (size * size) for t in total)
    return out


def differing(a, b, tolerance):
    """Keys of blocks whose mean colours differ by more than `tolerance` in some channel."""
    return [k for k in a if max(abs(p - q) for p, q in zip(a[k], b[k])) > tolerance]


def open_page(browser, server, query=""):
    page = browser.page(WIDTH, HEIGHT)
    page.navigate(server.url + "index.html" + query)
    return page


HOME_FRAMES = 480  # 8 s of game time: the splash has gone and the home screen's intro has settled


def wait_home(page, timeout=90):
    """Waits for the home screen over the waiting level."""
    page.wait_for(lambda: (page.state() or {}).get("frames", 0) >= HOME_FRAMES, timeout, "the home screen")


def check_home(args, browser, server):
    page = open_page(browser, server)
    wait_home(page)
    png = page.screenshot()
    shot = cdp.read_png(png)
    if os.environ.get("CURBSIDE_WEB_SHOTS"):
        with open(os.path.join(os.environ["CURBSIDE_WEB_SHOTS"], "web-home.png"), "wb") as f:
            f.write(png)
    if page.errors():
        fail("console errors: %s" % page.errors())
    if shot[0] != WIDTH or shot[1] != HEIGHT:
        fail("screenshot is %dx%d, not the page's %dx%d" % (shot[0], shot[1], WIDTH, HEIGHT))
    colours = set(blocks(shot, 0, 0, 1, 1, 20).values())
    if len(colours) < 50:
        fail("the canvas is blank (%d distinct block colours)" % len(colours))
    # The desktop build's home screen at the same size, its level left waiting as long.
    work = tempfile.mkdtemp(prefix="curbside-web-home-")
    try:
        native = os.path.join(work, "home.png")
        subprocess.run([args.native, "--headless", "--frames", str(HOME_FRAMES + 60), "--at", str(HOME_FRAMES / 60),
                        "--screenshot", native,
                        "--size", "%dx%d" % (WIDTH, HEIGHT), "--data-dir", os.path.join(work, "data")],
                       check=True, stdout=subprocess.DEVNULL, timeout=300)
        with open(native, "rb") as f:
            desktop = cdp.read_png(f.read())
        if os.environ.get("CURBSIDE_WEB_SHOTS"):
            shutil.copy(native, os.path.join(os.environ["CURBSIDE_WEB_SHOTS"], "desktop-home.png"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    # The home screen's buttons: the column on the left (VIP, leaderboard, no adverts, garage) and the
    # city and cash pills at the top; the road behind them is the level's and may differ.
    for name, box in {"left buttons": (0.05, 0.25, 0.24, 0.72), "city pill": (0.04, 0.08, 0.42, 0.125),
                      "cash pill": (0.71, 0.08, 0.95, 0.125)}.items():
        web, ours = blocks(shot, *box), blocks(desktop, *box)
        bad = differing(web, ours, 40)
        if len(bad) > 0.1 * len(web):
            fail("%s: %d of %d blocks differ from the desktop's home screen" % (name, len(bad), len(web)))
    print("home screen drawn; buttons match the desktop layout; no console error")


def check_hold(args, browser, server):
    page = open_page(browser, server)
    wait_home(page)
    # The road between the top bar and the home screen's texts shows only the level. The taxi's travel
    # is read from the page's state; the frame under the press is taken once it has driven a unit (soon
    # after, the first passenger boards and an interstitial advert covers the screen).
    road = (0.36, 0.13, 0.64, 0.5)
    waiting = cdp.read_png(page.screenshot())
    start = page.state()["taxi"]
    page.touch("touchStart", WIDTH / 2, HEIGHT * 0.85)
    moved = page.wait_for(lambda: (lambda at: at and abs(at[1] - start[1]) + abs(at[0] - start[0]) > 1 and at)(
        page.state()["taxi"]), 30, "the taxi to drive a unit", poll=0.02)
    held = cdp.read_png(page.screenshot())
    page.touch("touchEnd", 0, 0)
    changed = differing(blocks(waiting, *road), blocks(held, *road), 25)
    total = len(blocks(waiting, *road))
    if len(changed) < 0.25 * total:
        fail("the road did not change under a held press (%d of %d blocks)" % (len(changed), total))
    if page.errors():
        fail("console errors: %s" % page.errors())
    print("a held press drove the taxi from %s to %s; %d of %d road blocks changed" %
          (start, moved, len(changed), total))


def check_autoplay(args, browser, server):
    page = open_page(browser, server, "?autoplay=1-3&seed=7&speed=8")
    state = page.wait_for(lambda: (page.state() or {}).get("autoplay") == "done" and page.state(), 300,
                          "the bot to finish levels 1 to 3")
    if state["level"] != 4 or state["cash"] <= 0 or not state["persistent"]:
        fail("after levels 1 to 3: %s" % state)
    page.browser.pump(0.5)
    page.navigate(server.url + "index.html")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the reloaded game scene")
    again = page.state()
    if again["level"] != 4 or again["cash"] != state["cash"]:
        fail("after a reload: level %d, cash %d (before: level 4, cash %d)" %
             (again["level"], again["cash"], state["cash"]))
    if page.errors():
        fail("console errors: %s" % page.errors())
    print("bot completed levels 1-3 in the page (cash %d); the reload shows level 4 and the same cash" %
          state["cash"])


HASHED = re.compile(r"^curbside\.([0-9a-f]{12})\.(js|wasm|data)$")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_file(web, ext):
    """The path of the shipped build's script, wasm or data (curbside.<hash>.<ext>)."""
    names = [n for n in os.listdir(web) if HASHED.match(n) and n.endswith("." + ext)]
    if len(names) != 1:
        fail("%s holds %d curbside.<hash>.%s files, not one: %s" % (web, len(names), ext, sorted(os.listdir(web))))
    return os.path.join(web, names[0])


def fetch(url, accept):
    """(status, headers, body) of a GET with this Accept-Encoding."""
    request = urllib.request.Request(url, headers={"Accept-Encoding": accept} if accept else {})
    with urllib.request.urlopen(request, timeout=30) as response:
        return response.status, response.headers, response.read()


def check_ship(args, browser, server):
    # One build, named by the hash of its files, and the page loading it by that name.
    files = {ext: build_file(args.web, ext) for ext in ("js", "wasm", "data")}
    digest = hashlib.sha256()
    for ext in ("js", "wasm", "data"):
        with open(files[ext], "rb") as f:
            digest.update(f.read())
    build = HASHED.match(os.path.basename(files["js"])).group(1)
    if {HASHED.match(os.path.basename(f)).group(1) for f in files.values()} != {build}:
        fail("the build's files carry different hashes: %s" % files)
    if digest.hexdigest()[:12] != build:
        fail("the files are named %s, their contents hash to %s" % (build, digest.hexdigest()[:12]))
    with open(os.path.join(args.web, "index.html"), encoding="utf-8") as f:
        page = f.read()
    if ('src="curbside.%s.js"' % build) not in page or re.search(r'"curbside\.(js|wasm|data)"', page):
        fail("index.html does not load the build by its hashed names")
    # Every file but the PNGs lies beside its brotli and gzip copies, the same bytes.
    shipped = [n for n in os.listdir(args.web) if not n.endswith((".br", ".gz"))]
    for name in shipped:
        path = os.path.join(args.web, name)
        if name.endswith(".png"):
            continue
        with open(path, "rb") as f:
            raw = f.read()
        for suffix, unpack in ((".gz", lambda p: gzip.open(p).read()),
                               (".br", lambda p: subprocess.run(["brotli", "-d", "-c", p], check=True,
                                                                capture_output=True).stdout)):
            if not os.path.exists(path + suffix) or unpack(path + suffix) != raw:
                fail("%s%s is missing or does not unpack to %s" % (name, suffix, name))
    # The server of make web-serve sends what the request accepts.
    wasm_url = server.url + os.path.basename(files["wasm"])
    with open(files["wasm"], "rb") as f:
        wasm = f.read()
    for accept, encoding in (("gzip, deflate, br", "br"), ("gzip", "gzip"), ("deflate", None), ("", None)):
        status, headers, body = fetch(wasm_url, accept)
        unpacked = {"br": lambda b: subprocess.run(["brotli", "-d"], input=b, check=True, capture_output=True).stdout,
                    "gzip": gzip.decompress, None: lambda b: b}[encoding](body)
        if (status, headers.get("Content-Encoding"), headers.get("Content-Type"), unpacked == wasm) != \
                (200, encoding, "application/wasm", True):
            fail("Accept-Encoding %r: status %d, Content-Encoding %s, Content-Type %s, body %s the wasm" %
                 (accept, status, headers.get("Content-Encoding"), headers.get("Content-Type"),
                  "is" if unpacked == wasm else "is not"))
    # Chromium takes the compressed files and starts the game from them, the wasm compiled as it streams.
    page = browser.page(WIDTH, HEIGHT)
    page.send("Network.enable")
    page.navigate(server.url + "index.html")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the game scene")
    responses = {e["params"]["response"]["url"].rsplit("/", 1)[-1]: e["params"]["response"]
                 for e in browser.events if e.get("method") == "Network.responseReceived"}
    for ext, mime in (("js", "text/javascript"), ("wasm", "application/wasm"), ("data", "application/octet-stream")):
        got = responses.get(os.path.basename(files[ext]))
        if not got or got["status"] != 200 or got["headers"].get("Content-Encoding") != "br" or got["mimeType"] != mime:
            fail("the page's %s: %s" % (ext, got and (got["status"], got["headers"], got["mimeType"])))
    warnings = [e for e in browser.events if e.get("method") == "Runtime.consoleAPICalled" and
                any("streaming" in str(a.get("value", "")) for a in e["params"]["args"])]
    if warnings or page.errors():
        fail("console: %s %s" % (warnings, page.errors()))
    print("build %s: hashed names, .br and .gz beside each file, served by Accept-Encoding; the page "
          "started from the brotli files" % build)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def reload(page, url):
    """Navigates; the page's state is read only from the new document (new_state)."""
    page.evaluate("window.__left = true")
    page.navigate(url)


def new_state(page):
    return page.evaluate("window.__left ? null : typeof Module !== 'undefined' && Module.curbside ? "
                         "Module.curbside.state : null")


def kept_builds(page):
    return page.evaluate("caches.keys()", await_promise=True)


def check_offline(args, browser, server):
    # The page is served from a folder of its own, so that a next build can replace it.
    site = tempfile.mkdtemp(prefix="curbside-web-site-")
    server = cdp.Server(site)
    try:
        for name in os.listdir(args.web):
            shutil.copy(os.path.join(args.web, name), site)
        build = HASHED.match(os.path.basename(build_file(site, "js"))).group(1)
        page = open_page(browser, server, "?autoplay=1-1&seed=7&speed=8")
        page.send("Network.enable")
        # Installable: the manifest as the browser reads it, its icons and the favicon.
        manifest = page.send("Page.getAppManifest")
        if manifest.get("errors") or not manifest.get("data"):
            fail("the manifest: %s" % manifest)
        data = json.loads(manifest["data"])
        theme = page.evaluate("document.querySelector('meta[name=theme-color]').content")
        wanted = {"name": "Curbside", "display": "standalone", "orientation": "portrait", "theme_color": theme}
        if any(data.get(k) != v for k, v in wanted.items()):
            fail("the manifest has %s, not %s" % ({k: data.get(k) for k in wanted}, wanted))
        icons = {i["sizes"]: i["src"] for i in data.get("icons", [])}
        favicon = page.evaluate("document.querySelector('link[rel=icon]').getAttribute('href')")
        for size, src in (("192x192", icons.get("192x192")), ("512x512", icons.get("512x512")), ("32x32", favicon)):
            side = int(size.split("x")[0])
            if not src or png_size(os.path.join(site, src)) != (side, side):
                fail("no %s PNG icon (%s)" % (size, src))
        # The first visit: the bot finishes level 1, the service worker keeps the build.
        state = page.wait_for(lambda: (page.state() or {}).get("autoplay") == "done" and page.state(), 300,
                              "the bot to finish level 1")
        page.wait_for(lambda: page.evaluate("!!navigator.serviceWorker.controller") and
                      kept_builds(page) == ["curbside-" + build], 60, "the service worker to keep the build")
        page.browser.pump(0.5)
        # A next build on the server: the page in use keeps its build, the next visit replaces the kept
        # one, and the visit after that starts the next build.
        built = tempfile.mkdtemp(prefix="curbside-web-next-")
        try:
            for ext in ("js", "wasm", "data"):
                shutil.copy(build_file(site, ext), os.path.join(built, "curbside." + ext))
            with open(os.path.join(built, "curbside.js"), "a") as f:
                f.write("\n// the next build\n")
            pages = [n for n in os.listdir(site) if not n.endswith((".br", ".gz", ".png")) and
                     not HASHED.match(n) and n != "sw.js"]
            subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "web", "ship.py"), "--built", built,
                            "--page", os.path.join(ROOT, "web"), "--icon", os.path.join(ROOT, "dist", "curbside.svg"),
                            "--out", site] + pages, check=True, stdout=subprocess.DEVNULL)
        finally:
            shutil.rmtree(built, ignore_errors=True)
        following = HASHED.match(os.path.basename(build_file(site, "js"))).group(1)
        reload(page, server.url + "index.html")
        page.wait_for(lambda: new_state(page), 60, "the game scene")
        # Chromium fetches the new sw.js up to a minute after the first build was installed.
        page.wait_for(lambda: kept_builds(page) == ["curbside-" + following], 150,
                      "the next build to replace the kept one", poll=1)
        reload(page, server.url + "index.html")
        updated = page.wait_for(lambda: (lambda s: s and s.get("scene") == 1 and s)(new_state(page)), 60,
                                "the next build's game scene")
        script = page.evaluate("document.querySelector('script[src^=curbside]').src")
        if following not in script or updated["level"] != 2:
            fail("after the update: script %s, level %d" % (script, updated["level"]))
        # Offline, a reload starts the kept build with its progress.
        page.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                        "uploadThroughput": -1})
        reload(page, server.url + "index.html")
        offline = page.wait_for(lambda: (lambda s: s and s.get("scene") == 1 and s["frames"] > 60 and s)(
            new_state(page)), 60, "the game offline")
        script = page.evaluate("document.querySelector('script[src^=curbside]').src")
        if (offline["level"], offline["cash"]) != (2, state["cash"]) or following not in script:
            fail("offline: level %d, cash %d, script %s (before: level 2, cash %d)" %
                 (offline["level"], offline["cash"], script, state["cash"]))
    finally:
        server.close()
        shutil.rmtree(site, ignore_errors=True)
    print("manifest, icons and favicon in place; build %s replaced %s on the next visit; offline the "
          "reload started it at level 2 with the same cash" % (following, build))


def check_node(args):
    work = tempfile.mkdtemp(prefix="curbside-web-node-")
    try:
        # Node runs in a folder of its own and writes its report outside it, by an absolute path.
        here = os.path.join(work, "here")
        os.mkdir(here)
        run = ["--autoplay", "--levels", "1-3", "--seed", "7", "--report"]
        subprocess.run(["node", "--no-experimental-fetch", build_file(args.web, "js")] + run +
                       [os.path.join(work, "node.json")], cwd=here, check=True, stdout=subprocess.DEVNULL,
                       timeout=600)
        subprocess.run([args.native] + run + ["native.json", "--data-dir", os.path.join(work, "data")],
                       cwd=work, check=True, stdout=subprocess.DEVNULL, timeout=600)
        reports = []
        for name in ("node.json", "native.json"):
            if not os.path.exists(os.path.join(work, name)):
                fail("no report was written to %s" % os.path.join(work, name))
            with open(os.path.join(work, name)) as f:
                reports.append(json.load(f))
        # A path under no folder of the disk stops the run with one line naming it, in both spellings.
        lost = "/curbside-no-such-folder-%d/r.json" % os.getpid()
        for spelling in (["--report", lost], ["--report=" + lost]):
            out = subprocess.run(["node", "--no-experimental-fetch", build_file(args.web, "js"),
                                  "--autoplay", "--levels", "1-1"] + spelling, cwd=here, capture_output=True,
                                 text=True, timeout=600)
            if out.returncode == 0 or lost not in out.stderr or out.stdout:
                fail("%s under Node: exit %d, stdout %r, stderr %r" %
                     (" ".join(spelling), out.returncode, out.stdout[-200:], out.stderr[-200:]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    node, native = reports
    if not node.get("completed") or [a["level"] for a in node["attempts"]] != [1, 2, 3]:
        fail("under Node the bot did not complete levels 1 to 3 in one attempt each: %s" % node)
    # Node's file system has no /proc: the memory figure is 0 there.
    for report in reports:
        for attempt in report["attempts"]:
            attempt.pop("rssKb", None)
    if node != native:
        fail("the reports differ:\nnode   %s\nnative %s" % (node, native))
    print("under Node: levels 1-3 completed, the report equal to the desktop build's")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=["home", "hold", "autoplay", "node", "ship", "offline"])
    parser.add_argument("--web", required=True, help="the page's folder (build/web)")
    parser.add_argument("--native", required=True, help="the desktop build's curbside")
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()
    args.web, args.native = os.path.abspath(args.web), os.path.abspath(args.native)
    if not os.path.exists(os.path.join(args.web, "index.html")):
        print("skipped: no page in %s (make web)" % args.web)
        sys.exit(SKIP)
    if args.check == "node":
        check_node(args)
        return
    if not shutil.which(args.chromium):
        print("skipped: no %s" % args.chromium)
        sys.exit(SKIP)
    server = cdp.Server(args.web)
    browser = cdp.Browser(args.chromium)
    try:
        {"home": check_home, "hold": check_hold, "autoplay": check_autoplay, "ship": check_ship,
         "offline": check_offline}[args.check](args, browser, server)
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The game's page in headless Chromium and its build under Node. One check per run:

  home      the page loads with no console error; the home screen is drawn, its buttons where the
            desktop build puts them at the same size
  english   ?lang=en: the game speaks English (the page's state says so) and its home screen's buttons
            are where the desktop build in English puts them
  hold      a press and hold on the canvas starts the taxi: the road moves under it
  autoplay  ?autoplay=1-3&seed=7 completes levels 1 to 3 in the page, in a store of its own: a reload
            shows the player's progress untouched (level 1, no cash, kept by the browser); a link
            whose levels overflow an int is ignored
  tabs      a second tab of the game says the game is open in another tab and does not start while
            the first holds it; the first tab's progress stays as it was; once the first tab is
            closed the second starts, from that progress
  back      away from the page and back: it is restored from the back/forward cache with its tab lock,
            runs on and starts on a tap; with the game opened anew meanwhile, it loads afresh and waits
  quota     saved progress (in the format of earlier builds) is read with the storage quota full,
            and saved once space is freed, as one item in the current format
  node      `node curbside.js --autoplay --levels 1-3 --seed 7 --report` completes the same levels as
            the desktop build, with the same report but for the process's memory figure, written
            outside Node's folder; a path under no folder of the disk stops the run with its name
  sound     one tap (a touch, no mouse event) starts the sound; hidden, the sound stops, shown it runs
            again unless the game's sound switch is off; the page's sound button is that switch, and
            works before the game runs
  frames    20 of 20 starts in a 360x640 iframe of a page on another port, one of them created hidden
            and shown 2 s later; the canvas follows the iframe's size
  loading   the loading screen (splash and progress bar) shows at once on a slow link; a missing file,
            a browser without WebAssembly or without a canvas shows a message (with a retry button
            when retrying may help, and the retry works)
  keys      the fullscreen button goes fullscreen, Escape leaves it and the game runs on; a lost WebGL
            context comes back and the game is drawn again; a phone held sideways gets the
            turn-your-phone hint, a mouse's screen does not; at device ratio 3 the drawing buffer is
            capped at 1.5 CSS pixels
  ship      one build named by its contents' hash, loaded by that name; .br and .gz beside each file;
            the server sends the encoding a request accepts, and the page starts from the brotli files
  offline   the manifest (name, portrait, standalone, theme colour, 192 and 512 px icons) and the
            favicon; a next build on the server replaces the kept one on the next visit; offline, the
            page starts the kept build with the player's progress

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


def check_home(args, browser, server, lang=None):
    page = open_page(browser, server, "?lang=" + lang if lang else "")
    wait_home(page)
    # The game's picture, without the page's buttons over it.
    page.evaluate("document.getElementById('controls').style.display = 'none'")
    png = page.screenshot()
    shot = cdp.read_png(png)
    suffix = "-" + lang if lang else ""
    if os.environ.get("CURBSIDE_WEB_SHOTS"):
        with open(os.path.join(os.environ["CURBSIDE_WEB_SHOTS"], "web-home%s.png" % suffix), "wb") as f:
            f.write(png)
    spoken = (page.state() or {}).get("lang")
    if spoken != (lang or "zh"):
        fail("the page speaks %s, not %s" % (spoken, lang or "zh"))
    if page.errors():
        fail("console errors: %s" % page.errors())
    page.close()  # one tab of a profile plays at a time: the next check's tab waits for this one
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
                        "--size", "%dx%d" % (WIDTH, HEIGHT), "--data-dir", os.path.join(work, "data")] +
                       (["--lang", lang] if lang else []),
                       check=True, stdout=subprocess.DEVNULL, timeout=300)
        with open(native, "rb") as f:
            desktop = cdp.read_png(f.read())
        if os.environ.get("CURBSIDE_WEB_SHOTS"):
            shutil.copy(native, os.path.join(os.environ["CURBSIDE_WEB_SHOTS"], "desktop-home%s.png" % suffix))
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


def check_english(args, browser, server):
    check_home(args, browser, server, lang="en")
    # The page's own words: a browser without WebAssembly is told in English only.
    page = browser.page(WIDTH, HEIGHT)
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
    page.navigate(server.url + "index.html?lang=en")
    text, retry = failure_screen(page, 30)
    if "WebAssembly" not in text or "could not load" not in text or re.search("[\u3000-\u9fff]", text):
        fail("in English, without WebAssembly the page shows %r" % text)
    page.send("Page.close")
    # The choice is kept: opened again without ?lang, the game and the page speak English.
    page = open_page(browser, server, "?lang=en")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the game scene in English")
    page.browser.pump(0.5)
    page.navigate(server.url + "index.html")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the game scene opened again")
    again = page.state()
    if again["lang"] != "en" or page.evaluate("document.documentElement.lang") != "en":
        fail("opened again without ?lang=en: %s, page in %s" % (again, page.evaluate("document.documentElement.lang")))
    print("in English, the home screen matches the desktop's, the page's message is English and the choice is "
          "kept")


def buttons_clear_of_cash(page):
    """Fails when the page's buttons cover the game's cash pill (the marks' spot is under it, as tall)."""
    spot = page.state()["marks"]
    got = page.evaluate("(function(g, c) { g = g.getBoundingClientRect(); c = c.getBoundingClientRect();"
                        " return [g.width, g.height, c.left - g.left, c.top - g.top, c.width, c.height]; })"
                        "(document.getElementById('game'), document.getElementById('controls'))")
    width, height, x, y, w, h = got
    cash = (spot[0] * width, (spot[1] - 1.2 * spot[3]) * height, spot[2] * width, spot[3] * height)
    if x < cash[0] + cash[2] and cash[0] < x + w and y < cash[1] + cash[3] and cash[1] < y + h:
        fail("at %dx%d the page's buttons %s cover the game's cash %s" %
             (width, height, [round(v) for v in (x, y, w, h)], [round(v) for v in cash]))


def check_hold(args, browser, server):
    # A 16:9 screen puts the game's cash in the very corner where the page's buttons were.
    narrow = browser.page(360, 640)
    narrow.navigate(server.url + "index.html")
    wait_home(narrow)
    buttons_clear_of_cash(narrow)
    narrow.close()
    page = open_page(browser, server)
    wait_home(page)
    buttons_clear_of_cash(page)
    # The road between the top bar and the home screen's texts shows only the level. The taxi's travel
    # is read from the page's state; the frame under the press is taken once it has driven a unit (soon
    # after, the first passenger boards and an interstitial advert covers the screen).
    road = (0.36, 0.13, 0.64, 0.5)
    waiting = cdp.read_png(page.screenshot())
    # The page's buttons sit over the top band while a level is under way: they step aside.
    aside = "document.getElementById('controls').classList.contains('aside')"
    if page.evaluate(aside):
        fail("the page's buttons are hidden on the home screen")
    start = page.state()["taxi"]
    page.touch("touchStart", WIDTH / 2, HEIGHT * 0.85)
    moved = page.wait_for(lambda: (lambda at: at and abs(at[1] - start[1]) + abs(at[0] - start[0]) > 1 and at)(
        page.state()["taxi"]), 30, "the taxi to drive a unit", poll=0.02)
    held = cdp.read_png(page.screenshot())
    page.wait_for(lambda: page.evaluate(aside), 5, "the page's buttons to step aside while driving")
    page.touch("touchEnd", 0, 0)
    # Let go, the taxi rolls on and the band stays: so do the buttons stay aside.
    page.browser.pump(0.5)
    if not page.evaluate(aside):
        fail("the page's buttons came back over the top band when the press was let go")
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
    # The bot plays in memory: the link must not write over a player's progress.
    if state["level"] != 4 or state["cash"] <= 0 or state["persistent"]:
        fail("after levels 1 to 3: %s" % state)
    page.browser.pump(0.5)
    page.navigate(server.url + "index.html")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the reloaded game scene")
    again = page.state()
    if again["level"] != 1 or again["cash"] != 0 or not again["persistent"]:
        fail("after a reload: %s (the player's progress is level 1, no cash)" % again)
    # A normal run says nothing to worry about (a bad link below is warned about).
    if page.warnings():
        fail("console warnings in a run of levels 1 to 3: %s" % page.warnings())
    # 99999999999 overflows an int (it was read as level 1215752191): the link is ignored.
    page.navigate(server.url + "index.html?autoplay=99999999999-1")
    page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the game scene of a bad link")
    bad = page.state()
    if bad["level"] != 1 or bad["autoplay"] is not None or not bad["persistent"]:
        fail("after ?autoplay=99999999999-1: %s" % bad)
    if page.errors():
        fail("console errors: %s" % page.errors())
    print("bot completed levels 1-3 in the page (cash %d) in its own store; the reload shows the player's "
          "level 1 and no cash; an overflowing link is ignored; no console warning in the run" % state["cash"])


def shoot(page, name):
    """Keeps a screenshot for a person to look at (CURBSIDE_WEB_SHOTS names the folder)."""
    png = page.screenshot()
    if os.environ.get("CURBSIDE_WEB_SHOTS"):
        with open(os.path.join(os.environ["CURBSIDE_WEB_SHOTS"], name), "wb") as f:
            f.write(png)
    return png


AUDIO = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null"
SLOW_LINK = {"offline": False, "latency": 562, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 0.75e6 / 8}


def box(page, selector):
    """The centre of an element of the page, or None when it is not shown."""
    return page.evaluate("(function(e) { if (!e) return null; var r = e.getBoundingClientRect();"
                         " return r.width > 0 && r.height > 0 ? [r.x + r.width / 2, r.y + r.height / 2] : null; })"
                         "(document.querySelector('%s'))" % selector)


def check_sound(args, browser, server):
    page = open_page(browser, server)
    page.wait_for(lambda: (page.state() or {}).get("frames", 0) >= 60, 90, "the game")

    def audio(want, what):
        page.wait_for(lambda: page.evaluate(AUDIO) == want, 5, "the audio context to be %s %s" % (want, what))

    if page.evaluate(AUDIO) != "suspended":
        fail("the audio context is %s before any gesture" % page.evaluate(AUDIO))
    page.tap(WIDTH / 2, HEIGHT * 0.35)
    audio("running", "after one tap")
    other = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    page.wait_for(lambda: page.evaluate("document.visibilityState") == "hidden", 5, "the page to be hidden")
    audio("suspended", "while the page is hidden")
    browser.send("Target.activateTarget", {"targetId": page.target})
    audio("running", "once the page is shown again")
    # The page's sound button flips the game's own switch, which the store keeps.
    button = box(page, "#sound")
    if not button:
        fail("no sound button on the page")
    page.tap(*button)
    page.wait_for(lambda: page.state().get("sound") is False, 5, "the game's sound to go off")
    audio("suspended", "with the sound off")
    name = page.evaluate("Object.keys(localStorage).filter(function(k) { return /progress\\.db$/.test(k); })[0]")
    stored = page.wait_for(lambda: name and stored_entries(page, name).get("Audio"), 5, "the stored sound switch")
    if stored != "i:1":
        fail("the page's sound button stored %r, not the game's off switch" % stored)
    browser.send("Target.activateTarget", {"targetId": other})
    page.wait_for(lambda: page.evaluate("document.visibilityState") == "hidden", 5, "the page to be hidden")
    browser.send("Target.activateTarget", {"targetId": page.target})
    page.wait_for(lambda: page.evaluate("document.visibilityState") == "visible", 5, "the page to be shown")
    page.browser.pump(1)
    if page.evaluate(AUDIO) != "suspended":
        fail("shown again with the sound off, the audio context is %s" % page.evaluate(AUDIO))
    browser.send("Target.closeTarget", {"targetId": other})
    # Reloaded on a slow link, the button shows the stored switch before the game runs, and a press
    # then turns the sound on once it does.
    page.send("Network.enable")
    # The network, not the service worker's copy of the build nor the browser's cache, so that the link
    # is slow (the page's buttons move to their place in the game's first frame).
    page.send("Network.setBypassServiceWorker", {"bypass": True})
    page.send("Network.setCacheDisabled", {"cacheDisabled": True})
    page.send("Network.emulateNetworkConditions", SLOW_LINK)
    page.navigate(server.url + "index.html")
    early = page.wait_for(lambda: page.evaluate(
        "document.readyState !== 'loading' && !(window.Module && Module.curbside && Module.curbside.state) &&"
        " document.getElementById('sound') ? [document.getElementById('sound').className] : null"),
        30, "the page before the game's first frame", poll=0.02)
    if "off" not in early[0]:
        fail("before the game ran, the sound button shows on while the stored switch is off")
    page.tap(*box(page, "#sound"))
    page.wait_for(lambda: (page.state() or {}).get("sound") is True, 120, "the game to start with its sound on")
    # The game's own switch (its M key here) shows on the page's button.
    page.key("m", "KeyM", 77)
    page.wait_for(lambda: "off" in page.evaluate("document.getElementById('sound').className"), 5,
                  "the page's sound button to show the game's switch off")
    if page.errors():
        fail("console errors: %s" % page.errors())
    print("one tap started the sound; hidden it stopped, shown it ran again; the page's button turned the "
          "game's switch off (stored, kept off when shown) and on again before the game ran, and showed the "
          "game's M key turning it off")


PARENT = """<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0; background:#345">
<script>
  var q = new URLSearchParams(location.search), f = document.createElement('iframe');
  f.src = q.get('src'); f.width = 360; f.height = 640; f.style.border = '0'; f.id = 'game';
  if (q.get('hidden')) {
    f.style.display = 'none';
    setTimeout(function() { f.style.display = 'block'; }, 2000);
  }
  document.body.appendChild(f);
</script></body></html>"""


def check_frames(args, browser, server):
    folder = tempfile.mkdtemp(prefix="curbside-web-parent-")
    with open(os.path.join(folder, "parent.html"), "w") as f:
        f.write(PARENT)
    parent = cdp.Server(folder)
    try:
        starts, failures = 20, []
        for run in range(starts):
            hidden = run == 0
            page = browser.page(WIDTH, HEIGHT)
            page.navigate(parent.url + "parent.html?src=%s%s" % (server.url + "index.html",
                                                                  "&hidden=1" if hidden else ""))

            def game():
                frames = page.send("Page.getFrameTree")["frameTree"].get("childFrames", [])
                context = frames and page.frame_context(frames[0]["frame"]["id"])
                return context and page.evaluate(
                    "(function() { var s = window.Module && Module.curbside && Module.curbside.state;"
                    " return s && s.frames >= 60; })()", context=context) and context

            try:
                context = page.wait_for(game, 40, "the game in the iframe")
            except cdp.CdpError as e:
                failures.append("start %d%s: %s" % (run + 1, " (hidden first)" if hidden else "", e))
                page.send("Page.close")
                continue
            size = page.evaluate("[Module.canvas.width, Module.canvas.height]", context=context)
            if size != [360, 640]:
                failures.append("start %d: the canvas draws %s, not the iframe's 360x640" % (run + 1, size))
            if run == 1:
                shoot(page, "web-iframe.png")
                # The game follows its frame's size.
                page.evaluate("document.getElementById('game').width = 270;"
                              " document.getElementById('game').height = 480")
                try:
                    size_is = "[Module.canvas.width, Module.canvas.height]"
                    page.wait_for(lambda: page.evaluate(size_is, context=context) == [270, 480], 5,
                                  "the canvas to follow the iframe to 270x480")
                except cdp.CdpError as e:
                    failures.append(str(e))
            page.send("Page.close")
        if failures:
            fail("%d of %d starts in an iframe failed:\n  %s" % (len(failures), starts, "\n  ".join(failures)))
    finally:
        parent.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("%d of %d starts in an iframe of another origin, the first created hidden; the canvas followed "
          "the iframe's new size" % (starts, starts))


def failure_screen(page, timeout):
    """The failure message and whether its retry button shows, once the page shows them."""
    return page.wait_for(lambda: page.evaluate(
        "(function(f) { return f && !f.hidden && f.getBoundingClientRect().height > 0 ?"
        " [f.innerText, !document.getElementById('retry').hidden] : null; })(document.getElementById('failure'))"),
        timeout, "the failure message")


def wire_bytes(browser, page, mark):
    """The bytes of the code and the data that the page has received so far, as sent."""
    names, got = {}, 0
    for e in browser.events[mark:]:
        if e.get("sessionId") != page.session:
            continue
        if e["method"] == "Network.requestWillBeSent":
            names[e["params"]["requestId"]] = e["params"]["request"]["url"]
        elif e["method"] == "Network.dataReceived" and names.get(e["params"]["requestId"], "").endswith(
                (".wasm", ".data")):
            got += e["params"]["encodedDataLength"]
    return got


def check_loading(args, browser, server):
    # The page on a slow phone link: the loading screen at once, its bar growing before the first frame.
    page = browser.page(WIDTH, HEIGHT)
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", SLOW_LINK)
    page.navigate(server.url + "index.html")
    seen, shot = [], False
    while not page.state():
        seen.append(page.evaluate(
            "(function(l, p, s) { return l && document.readyState !== 'loading' ?"
            " [!l.hidden && l.getBoundingClientRect().height > 0, s.complete && s.naturalWidth > 0,"
            " p.getBoundingClientRect().width /"
            " p.parentNode.getBoundingClientRect().width] : null; })(document.getElementById('loading'),"
            " document.getElementById('progress'), document.getElementById('splash'))"))
        if not shot and seen[-1] and 0.3 < seen[-1][2] < 0.9:
            shoot(page, "web-loading.png")
            shot = True
        if len(seen) > 1200:
            fail("no first frame after 120 s on the slow link")
        page.browser.pump(0.1)
    shown = [s for s in seen if s]
    if not shown or not all(s[0] for s in shown):
        hidden = [i for i, s in enumerate(seen) if s and not s[0]]
        fail("the loading screen is not shown all through the loading (hidden in looks %s of %d; failure "
             "screen: %r)" % (hidden, len(seen), page.evaluate("document.getElementById('failure').innerText")))
    if not any(s[1] for s in shown):
        fail("the splash art never showed on the loading screen")
    bar = [s[2] for s in shown]
    if not any(0 < b < 1 for b in bar) or bar != sorted(bar):
        fail("the progress bar did not grow from empty to full: %s" % ["%.2f" % b for b in bar[::10]])
    page.wait_for(lambda: page.evaluate("document.getElementById('loading').hidden"), 5, "the loading screen to go")
    page.send("Page.close")
    # Behind a server that compresses on the fly, with the compressed length or with none, the bar
    # follows the code's and the data's bytes on the wire.
    gaps = []
    for handler in (cdp.OnTheFly, cdp.OnTheFlyWithLength):
        fly = cdp.Server(args.web, handler=handler)
        try:
            page = browser.page(WIDTH, HEIGHT)
            page.send("Network.enable")
            page.send("Network.clearBrowserCache")
            page.send("Network.emulateNetworkConditions", SLOW_LINK)
            mark = len(browser.events)
            page.navigate(fly.url + "index.html")
            looks = []
            while not page.state():
                bar = page.evaluate("(function(p) { return p && p.style.width ? parseFloat(p.style.width) / 100 :"
                                    " null; })(document.getElementById('progress'))")
                looks.append((bar, wire_bytes(browser, page, mark)))
                if len(looks) > 1200:
                    fail("no first frame after 120 s on the slow link behind %s" % handler.__name__)
                browser.pump(0.1)
            page.send("Page.close")
        finally:
            fly.close()
        sent = wire_bytes(browser, page, mark)
        apart = [(round(b, 2), round(w / sent, 2)) for b, w in looks if b is not None]
        gaps.append(max(abs(b - w) for b, w in apart) if apart else 1)
        if gaps[-1] > 0.05:
            fail("behind %s the bar is not the share of the bytes received (bar, bytes): %s" %
                 (handler.__name__, apart[::5]))
    # A file that fails (the code, the data), and browsers without what the game needs.
    for kind in (".wasm", ".data"):
        folder = tempfile.mkdtemp(prefix="curbside-web-missing-")
        try:
            for name in os.listdir(args.web):
                if not name.endswith(kind):
                    os.symlink(os.path.join(args.web, name), os.path.join(folder, name))
            broken = cdp.Server(folder)
            try:
                page = browser.page(WIDTH, HEIGHT)
                page.navigate(broken.url + "index.html")
                text, retry = failure_screen(page, 60)
                shoot(page, "web-failure%s.png" % kind.replace(".", "-"))
                if not retry or kind not in text:
                    fail("a missing %s file shows %r%s" % (kind, text, "" if retry else " without a retry button"))
                # The file is back: the retry button starts the game.
                for name in os.listdir(args.web):
                    if name.endswith(kind):
                        os.symlink(os.path.join(args.web, name), os.path.join(folder, name))
                page.tap(*box(page, "#retry"))
                page.wait_for(lambda: (page.state() or {}).get("frames", 0) > 0, 60, "the game after a retry")
                page.send("Page.close")
            finally:
                broken.close()
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    for lacking, script in (("WebAssembly", "delete window.WebAssembly;"),
                            ("canvas", "HTMLCanvasElement.prototype.getContext = function() { return null; };"
                                       " delete window.OffscreenCanvas;")):
        page = browser.page(WIDTH, HEIGHT)
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        page.navigate(server.url + "index.html")
        text, retry = failure_screen(page, 30)
        if lacking not in text and not (lacking == "canvas" and "WebGL" in text) or retry:
            fail("without %s the page shows %r%s" % (lacking, text, " with a retry button" if retry else ""))
        page.send("Page.close")
    print("on the slow link the loading screen showed at once, its bar grew over %d looks (behind servers that "
          "compress on the fly it kept within %s of the share of bytes received); a missing code or data file, "
          "no WebAssembly and no canvas each showed their message; the retry started the game" %
          (len(shown), " and ".join("%.2f" % g for g in gaps)))


def check_keys(args, browser, server):
    page = open_page(browser, server)
    wait_home(page)
    # The page's fullscreen button; Escape is the browser's in a page: it leaves fullscreen and the
    # game runs on.
    button = box(page, "#fullscreen")
    if not button:
        fail("no fullscreen button on the page")
    page.tap(*button)
    page.wait_for(lambda: page.evaluate("!!document.fullscreenElement"), 5, "fullscreen")
    before = page.state()["frames"]
    page.key("Escape", "Escape", 27)
    page.wait_for(lambda: page.evaluate("!document.fullscreenElement"), 5, "Escape to leave fullscreen")
    page.browser.pump(2)
    if page.state()["frames"] < before + 30:
        fail("after Escape the game stopped (%d frames, then %d)" % (before, page.state()["frames"]))
    # A lost WebGL context comes back, and the home screen is drawn again.
    drawn = cdp.read_png(page.screenshot())
    page.evaluate("var c = Module.canvas, gl = c.getContext('webgl2') || c.getContext('webgl');"
                  " window.__lose = gl.getExtension('WEBGL_lose_context'); __lose.loseContext()")
    page.browser.pump(1)
    page.evaluate("__lose.restoreContext()")
    page.browser.pump(2)
    again = cdp.read_png(shoot(page, "web-restored.png"))
    buttons = (0.05, 0.25, 0.24, 0.72)
    bad = differing(blocks(drawn, *buttons), blocks(again, *buttons), 40)
    colours = len(set(blocks(again, 0, 0, 1, 1, 20).values()))
    if colours < 50 or len(bad) > 0.1 * len(blocks(drawn, *buttons)):
        fail("after the WebGL context came back: %d block colours, %d of the home buttons' blocks differ" %
             (colours, len(bad)))
    after = page.state()["frames"]
    page.browser.pump(1)
    if page.state()["frames"] < after + 20:
        fail("the game stopped after the WebGL context came back")
    if page.errors():
        fail("console errors: %s" % page.errors())
    page.send("Page.close")
    # Sideways: a phone gets the hint over the page, a mouse's screen keeps the portrait column.
    for mobile in (True, False):
        page = browser.page(HEIGHT, WIDTH, mobile=mobile)
        page.navigate(server.url + "index.html")
        page.wait_for(lambda: (page.state() or {}).get("frames", 0) >= 60, 90, "the game")
        hint = box(page, "#turn")
        if mobile:
            shoot(page, "web-landscape.png")
        if bool(hint) != mobile:
            fail("sideways %s, the turn-your-phone hint is %s" % ("on a phone" if mobile else "with a mouse",
                                                                  "shown" if hint else "not shown"))
        page.send("Page.close")
    # A dense screen draws at most 1.5 buffer pixels per CSS pixel.
    page = browser.page(WIDTH, HEIGHT, scale=3)
    page.navigate(server.url + "index.html")
    page.wait_for(lambda: (page.state() or {}).get("frames", 0) >= 60, 90, "the game")
    size = page.evaluate("[Module.canvas.width, Module.canvas.height]")
    if size != [round(WIDTH * 1.5), round(HEIGHT * 1.5)]:
        fail("at device ratio 3 the canvas draws %s" % size)
    print("fullscreen from the button, left with Escape, the game running on; the lost WebGL context came "
          "back and the home screen was drawn again; sideways the hint shows on a phone only; at ratio 3 "
          "the canvas draws %dx%d" % tuple(size))


NOTICE = "document.getElementById('curbside-in-another-tab')"


def store_item(browser, server):
    """The name of the localStorage item that holds the saved progress (the store's file), found by
    starting the game once; the storage is then emptied."""
    page = open_page(browser, server)
    name = page.wait_for(lambda: page.evaluate(
        "(Object.keys(localStorage).filter(function(k) { return /progress\\.db(#|$)/.test(k); })[0] || '')"
        ".replace(/#.*/, '') || null"), 90, "the game to save its progress")
    page.evaluate("localStorage.clear()")
    page.close()
    return name


def stored_entries(page, name):
    """The saved progress: the entries of the store's item over those of earlier builds' items."""
    return page.evaluate("""(function(name) {
      var out = {};
      Object.keys(localStorage).forEach(function(k) {
        if (k.indexOf(name + '#') === 0) out[k.substring(name.length + 1)] = localStorage.getItem(k);
      });
      var whole = JSON.parse(localStorage.getItem(name) || '{}');
      Object.keys(whole).forEach(function(k) { out[k] = whole[k]; });
      return out;
    })(%s)""" % json.dumps(name))


def console_lines(page):
    """Every console message of the page so far."""
    return [" ".join(str(a.get("value", "")) for a in e["params"].get("args", [])) for e in page.browser.events
            if e.get("sessionId") == page.session and e["method"] == "Runtime.consoleAPICalled"]


def origin_page(browser, server):
    """A tab on the page's origin without the game (a missing file), to seed or read the storage."""
    page = browser.page(WIDTH, HEIGHT)
    page.navigate(server.url + "no-game-here")
    page.wait_for(lambda: page.evaluate("document.readyState") == "complete", 30, "the empty page")
    return page


def check_tabs(args, browser, server):
    name = store_item(browser, server)
    seed = origin_page(browser, server)
    for key, value in {"CurrentLevel": "i:7", "Cash": "i:901", "CarType": "s:NormalCar", "NormalCar0": "i:1"}.items():
        seed.evaluate("localStorage.setItem(%s, %s)" % (json.dumps(name + "#" + key), json.dumps(value)))
    seed.close()
    first = open_page(browser, server)
    state = first.wait_for(lambda: first.state(), 90, "the first tab's game")
    if state["level"] != 7 or state["cash"] != 901:
        fail("the first tab shows level %d, cash %d (saved: level 7, cash 901)" % (state["level"], state["cash"]))
    wait_home(first)
    before = stored_entries(first, name)
    second = open_page(browser, server)
    told = second.wait_for(lambda: second.evaluate("%s && %s.textContent" % (NOTICE, NOTICE)), 60,
                           "the second tab to say the game is open in another tab")
    second.browser.pump(5)
    if second.state() is not None:
        fail("the second tab started a game beside the first: %s" % second.state())
    after = stored_entries(first, name)
    if after != before or after.get("CurrentLevel") != "i:7" or after.get("Cash") != "i:901":
        fail("the saved progress changed while two tabs were open: %s, before %s" % (after, before))
    first.close()
    state = second.wait_for(lambda: second.state(), 90, "the second tab's game once the first closed")
    if second.evaluate(NOTICE) is not None:
        fail("the notice stays over the game")
    if state["level"] != 7 or state["cash"] != 901:
        fail("the second tab shows level %d, cash %d (saved: level 7, cash 901)" % (state["level"], state["cash"]))
    if second.errors():
        fail("console errors: %s" % second.errors())
    print("the second tab said %r and waited; the saved level 7 and cash 901 stayed; it started from them "
          "once the first tab closed" % told)


def check_back(args, browser, server):

    def settled(page, expression):
        try:
            return page.evaluate(expression)
        except cdp.CdpError:  # navigating
            return None

    def away(page):
        page.evaluate("location.href = %s" % json.dumps(elsewhere.url + "away.html"))
        page.wait_for(lambda: settled(page, "location.pathname.endsWith('away.html')"), 30, "the next page")

    def away_and_back(page):
        away(page)
        history = page.send("Page.getNavigationHistory")
        mark = len(browser.events)
        page.send("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
        page.wait_for(lambda: settled(page, "location.pathname.endsWith('index.html') && window.__shows &&"
                                            " __shows.length > 0 && document.readyState === 'complete'"), 60,
                      "the game's page again")
        return [e["params"]["notRestoredExplanations"] for e in browser.events[mark:]
                if e.get("sessionId") == page.session and e["method"] == "Page.backForwardCacheNotUsed"]

    # Another site's page to go to.
    folder = tempfile.mkdtemp(prefix="curbside-web-away-")
    with open(os.path.join(folder, "away.html"), "w") as f:
        f.write('<!doctype html><link rel="icon" href="data:,"><p>another page</p>\n')
    elsewhere = cdp.Server(folder)
    try:
        check_back_and_forth(browser, server, away, away_and_back)
    finally:
        elsewhere.close()
        shutil.rmtree(folder, ignore_errors=True)


def check_back_and_forth(browser, server, away, away_and_back):
    # Away from the game at its home screen and back: the page is restored as it was, holds the tab
    # lock, runs on, and the first tap starts the sound and the level.
    locks = ("navigator.locks.query().then(function(q) { return [q.held.map(function(l) { return l.name; }),"
             " q.pending.length]; })")
    page = browser.page(WIDTH, HEIGHT)
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": "window.__shows = []; addEventListener("
              "'pageshow', function(e) { __shows.push(e.persisted); });"})
    page.navigate(server.url + "index.html")
    wait_home(page)
    before = page.state()["frames"]
    unused = away_and_back(page)
    if unused or page.evaluate("__shows") != [False, True]:
        fail("the game's page was not kept in the back/forward cache: %s (pageshow %s)" % (unused, page.evaluate("__shows")))
    page.browser.pump(1)
    state = page.state()
    if state["frames"] <= before + 30 or state["driving"]:
        fail("restored, the game did not run on at its home screen (frames %d, then %s)" % (before, state))
    held, pending = page.evaluate(locks, await_promise=True)
    if held != ["curbside-progress"] or pending:
        fail("restored, the page holds the locks %s (%d pending)" % (held, pending))
    page.tap(WIDTH / 2, HEIGHT * 0.6)
    page.wait_for(lambda: page.evaluate(AUDIO) == "running", 5, "the sound after a tap")
    page.wait_for(lambda: page.state()["driving"], 5, "the level to start after a tap")
    # Away again, and the game opened anew elsewhere: that one plays, and the kept page, back, is
    # loaded afresh and waits for it instead of playing beside it on old progress.
    away(page)
    other = open_page(browser, server)
    other.wait_for(lambda: (other.state() or {}).get("frames", 0) > 0, 90, "the game opened anew")
    unused = away_and_back(page)
    if page.evaluate("__shows") != [False]:
        fail("the kept page came back from the cache while another tab plays")
    page.wait_for(lambda: page.evaluate("%s && %s.textContent" % (NOTICE, NOTICE)), 60,
                  "the page to say the game is open in another tab")
    if page.state() is not None:
        fail("back, the page started a game beside the other tab's")
    other.close()
    page.wait_for(lambda: page.state(), 90, "the page's game once the other tab closed")
    # The page says once that it waits for the other tab.
    warnings = [w for w in page.warnings() if "open in another tab" not in w]
    if warnings or page.errors():
        fail("console warnings or errors: %s %s" % (warnings, page.errors()))
    why = ", ".join(e.get("reason", "?") for explanations in unused for e in explanations) or "no reason given"
    print("away and back, the page was restored from the back/forward cache holding its tab lock, ran on, "
          "and a tap started the sound and the level; with the game opened anew elsewhere it was loaded "
          "afresh (%s) and waited for that tab" % why)


def check_quota(args, browser, server):
    name = store_item(browser, server)
    seed = origin_page(browser, server)
    # The earlier builds' items, then filler up to the quota (large pieces first, then smaller ones).
    filled = seed.evaluate("""(function(name) {
      localStorage.setItem(name + '#CurrentLevel', 'i:5');
      localStorage.setItem(name + '#Cash', 'i:300');
      localStorage.setItem(name + '#CarType', 's:NormalCar');
      var n = 0, size = 1 << 20;
      while (size >= 1) {
        try { localStorage.setItem('filler' + n, 'x'.repeat(size)); n++; } catch (e) { size >>= 1; }
      }
      return n;
    })(%s)""" % json.dumps(name))
    seed.close()
    game = open_page(browser, server)
    state = game.wait_for(lambda: game.state(), 90, "the game with the quota full")
    if state["level"] != 5 or state["cash"] != 300:
        fail("with the quota full the game shows level %d, cash %d (saved: level 5, cash 300)" %
             (state["level"], state["cash"]))
    wait_home(game)
    if game.evaluate("localStorage.getItem(%s)" % json.dumps(name)) is not None:
        fail("an item was written with the quota full")
    game.evaluate("Object.keys(localStorage).forEach(function(k) { if (/^filler/.test(k)) localStorage.removeItem(k); })")
    saved = game.wait_for(lambda: (lambda s: s.get("NormalCar0") == "i:1" and game.state()["persistent"] and s)(
        stored_entries(game, name)), 30, "the progress to be saved once space was freed")
    if saved.get("CurrentLevel") != "i:5" or saved.get("Cash") != "i:300" or not game.state()["persistent"]:
        fail("after space was freed: %s, %s" % (saved, game.state()))
    game.browser.pump(1)
    said = [line for line in console_lines(game) if "progress is saved to " in line]
    if len(said) != 1:
        fail("the page said %d times that saving resumed: %s" % (len(said), said))
    legacy = game.evaluate("Object.keys(localStorage).filter(function(k) { return k.indexOf(%s) === 0; })" %
                           json.dumps(name + "#"))
    if legacy:
        fail("the earlier builds' items stay beside the whole item: %s" % legacy)
    game.navigate(server.url + "index.html")
    again = game.wait_for(lambda: game.state(), 90, "the reloaded game")
    if again["level"] != 5 or again["cash"] != 300:
        fail("after a reload: level %d, cash %d (saved: level 5, cash 300)" % (again["level"], again["cash"]))
    print("with the quota full (%d filler items) the game read level 5 and cash 300; once space was freed it "
          "saved them as one item (%d entries) and removed the earlier builds' items" % (filled, len(saved)))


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
        page = open_page(browser, server)
        page.send("Network.enable")
        # Installable: the manifest as the browser reads it (the page adds it once the game runs), its
        # icons and the favicon.
        page.wait_for(page.state, 60, "the game's first frame")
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
        # The first visit: the service worker keeps the build. The player's progress is put at level 5
        # with 1234 in cash, in the browser's storage as the game keeps it.
        page.wait_for(lambda: (page.state() or {}).get("scene") == 1, 60, "the game scene")
        page.wait_for(lambda: page.evaluate("!!navigator.serviceWorker.controller") and
                      kept_builds(page) == ["curbside-" + build], 60, "the service worker to keep the build")
        if not page.evaluate("(function(name) { if (!name) return false; var store = JSON.parse(localStorage[name]);"
                             " store.CurrentLevel = 'i:5'; store.Cash = 'i:1234';"
                             " localStorage[name] = JSON.stringify(store); return true; })"
                             "(Object.keys(localStorage).filter(function(k) {"
                             " try { return 'CurrentLevel' in JSON.parse(localStorage[k]); } catch (e) { return false; }"
                             " })[0])"):
            fail("no saved progress in the browser's storage: %s" % page.evaluate("Object.keys(localStorage)"))
        progress = (5, 1234)
        # A next build on the server: the page in use keeps its build, the next visit replaces the kept
        # one, and the visit after that starts the next build.
        built = tempfile.mkdtemp(prefix="curbside-web-next-")
        try:
            for ext in ("js", "wasm", "data"):
                shutil.copy(build_file(site, ext), os.path.join(built, "curbside." + ext))
            with open(os.path.join(built, "curbside.js"), "a") as f:
                f.write("\n// the next build\n")
            # The page's own files as the build had them, its index.html naming the files unhashed.
            pages = [n for n in os.listdir(site) if not n.endswith((".br", ".gz", ".png")) and
                     not HASHED.match(n) and n != "sw.js"]
            for name in pages:
                with open(os.path.join(site, name), encoding="utf-8") as f:
                    text = re.sub(r" data-sizes='[^']*'", "", f.read().replace("curbside.%s." % build, "curbside."))
                with open(os.path.join(built, name), "w", encoding="utf-8") as f:
                    f.write(text)
            shutil.copy(os.path.join(ROOT, "web", "sw.js"), built)
            subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "web", "ship.py"), "--built", built,
                            "--page", built, "--icon", os.path.join(ROOT, "dist", "curbside.svg"),
                            "--out", site] + pages, check=True, stdout=subprocess.DEVNULL)
        finally:
            shutil.rmtree(built, ignore_errors=True)
        following = HASHED.match(os.path.basename(build_file(site, "js"))).group(1)
        reload(page, server.url + "index.html")
        kept = page.wait_for(lambda: (lambda s: s and s.get("scene") == 1 and s)(new_state(page)), 60,
                             "the game scene")
        if (kept["level"], kept["cash"]) != progress:
            fail("the player's progress reads level %d, cash %d, not %s" % (kept["level"], kept["cash"], progress))
        # Chromium fetches the new sw.js up to a minute after the first build was installed.
        page.wait_for(lambda: kept_builds(page) == ["curbside-" + following], 150,
                      "the next build to replace the kept one", poll=1)
        reload(page, server.url + "index.html")
        updated = page.wait_for(lambda: (lambda s: s and s.get("scene") == 1 and s)(new_state(page)), 60,
                                "the next build's game scene")
        script = page.evaluate("document.querySelector('script[src^=curbside]').src")
        if following not in script or (updated["level"], updated["cash"]) != progress:
            fail("after the update: script %s, level %d, cash %d" % (script, updated["level"], updated["cash"]))
        # Offline, a reload starts the kept build with its progress.
        page.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                        "uploadThroughput": -1})
        reload(page, server.url + "index.html")
        offline = page.wait_for(lambda: (lambda s: s and s.get("scene") == 1 and s["frames"] > 60 and s)(
            new_state(page)), 60, "the game offline")
        script = page.evaluate("document.querySelector('script[src^=curbside]').src")
        if (offline["level"], offline["cash"]) != progress or following not in script:
            fail("offline: level %d, cash %d, script %s (the progress: level %d, cash %d)" %
                 ((offline["level"], offline["cash"], script) + progress))
    finally:
        server.close()
        shutil.rmtree(site, ignore_errors=True)
    print("manifest, icons and favicon in place; build %s replaced %s on the next visit; offline the "
          "reload started it at level %d with %d in cash" % ((following, build) + progress))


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
    parser.add_argument("check", choices=["home", "english", "hold", "autoplay", "tabs", "back", "quota", "node",
                                          "sound", "frames", "loading", "keys", "ship", "offline"])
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
        {"home": check_home, "english": check_english, "hold": check_hold, "autoplay": check_autoplay,
         "tabs": check_tabs, "back": check_back, "quota": check_quota, "sound": check_sound, "frames": check_frames,
         "loading": check_loading, "keys": check_keys, "ship": check_ship,
         "offline": check_offline}[args.check](args, browser, server)
    except cdp.CdpError as e:
        fail(str(e))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()

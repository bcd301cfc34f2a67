#!/usr/bin/env python3
"""Level sprites for Curbside: location markers, pick-up and drop-off props, decorations,
monuments and destination buildings. Flat, bright, rounded shapes with soft shadows.

Usage (from the repository root):
  python3 scripts/design_sprites.py        writes assets/art/<group>/<name>.svg
Every sprite is drawn in world units around its centre (100 art pixels per unit), y down.
Standard library only.
"""

import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "assets", "art")
PX_PER_UNIT = 100

INK = "#2B2D42"
OUT = f' stroke="{INK}" stroke-width="0.04"'  # ink outline of props (docs/art-style.md)
WHITE = "#ffffff"
SHADOW = "#000000"
ROOFS = ["#ff7b6b", "#ffc857", "#6ec6ff", "#b39ddb", "#7ee0c3", "#ff9ecf", "#f4b98a"]
GREEN = "#4FB84F"
GREEN_LIGHT = "#8fd67c"
GREEN_DARK = "#3f9a4a"

SOFT = ('<filter id="soft" x="-50%" y="-50%" width="200%" height="200%">'
        '<feGaussianBlur stdDeviation="0.07"/></filter>')


def shade(shape):
    """A soft shadow copy of an SVG shape, offset down and to the right."""
    return (f'<g transform="translate(0.1,0.16)" filter="url(#soft)" opacity="0.4" fill="{SHADOW}" '
            f'stroke="none">{strip_fill(shape)}</g>')


def strip_fill(shape):
    out = []
    for part in shape.split("<")[1:]:
        tag = part.split(">")[0]
        closing = tag.endswith("/")
        words = [w for w in tag.rstrip("/").split(" ")
                 if not w.startswith(("fill=", "stroke=", "stroke-width=", "opacity="))]
        out.append("<" + " ".join(words) + ("/>" if closing else ">") + part[len(tag) + 1:])
    return "".join(out)


def rrect(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x:.3f}" y="{y:.3f}" width="{w:.3f}" height="{h:.3f}" rx="{r:.3f}" fill="{fill}"{extra}/>'


def circle(x, y, r, fill, extra=""):
    return f'<circle cx="{x:.3f}" cy="{y:.3f}" r="{r:.3f}" fill="{fill}"{extra}/>'


def poly(points, fill, extra=""):
    pts = " ".join(f"{x:.3f},{y:.3f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}"{extra}/>'


def path(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def line(x0, y0, x1, y1, colour, width, extra=""):
    return (f'<line x1="{x0:.3f}" y1="{y0:.3f}" x2="{x1:.3f}" y2="{y1:.3f}" stroke="{colour}" '
            f'stroke-width="{width:.3f}" stroke-linecap="round"{extra}/>')


def darker(hex_colour, k=0.8):
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{max(0, min(255, int(v * k))):02x}" for v in c)


def lighter(hex_colour, k=0.35):
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(v + (255 - v) * k):02x}" for v in c)


# --- location marker badges (1.2 x 1.2) ------------------------------------

def badge(colour, icon):
    ring = circle(0, 0, 0.52, WHITE, OUT)
    return shade(ring) + ring + circle(0, 0, 0.44, colour) + icon


def icon_park():
    return circle(0, -0.08, 0.22, WHITE) + rrect(-0.04, 0.05, 0.08, 0.24, 0.03, WHITE)


def icon_museum():
    cols = "".join(rrect(-0.2 + i * 0.135, -0.05, 0.06, 0.24, 0.01, WHITE) for i in range(4))
    return poly([(-0.27, -0.08), (0, -0.27), (0.27, -0.08)], WHITE) + cols + rrect(-0.27, 0.2, 0.54, 0.06, 0.02, WHITE)


def icon_shop():
    bag = rrect(-0.2, -0.1, 0.4, 0.34, 0.06, WHITE)
    handle = path("M-0.1,-0.1 v-0.06 a0.1,0.1 0 0 1 0.2,0 v0.06", "none", f' stroke="{WHITE}" stroke-width="0.05"')
    return bag + handle


def icon_hotel():
    return (rrect(-0.26, -0.02, 0.52, 0.16, 0.04, WHITE) + rrect(-0.26, -0.2, 0.06, 0.42, 0.03, WHITE)
            + circle(-0.1, -0.1, 0.07, WHITE) + rrect(0.2, 0.1, 0.06, 0.12, 0.02, WHITE))


def icon_cafe(colour):
    cup = path("M-0.2,-0.1 h0.32 v0.14 a0.16,0.16 0 0 1 -0.32,0 z", WHITE)
    ear = circle(0.16, -0.02, 0.07, "none", f' stroke="{WHITE}" stroke-width="0.05"')
    steam = line(-0.06, -0.26, -0.06, -0.16, WHITE, 0.04) + line(0.04, -0.26, 0.04, -0.16, WHITE, 0.04)
    return cup + ear + steam + rrect(-0.24, 0.16, 0.44, 0.05, 0.02, WHITE)


def icon_hospital():
    return rrect(-0.07, -0.24, 0.14, 0.48, 0.03, WHITE) + rrect(-0.24, -0.07, 0.48, 0.14, 0.03, WHITE)


def icon_school():
    cap = poly([(-0.3, -0.06), (0, -0.2), (0.3, -0.06), (0, 0.08)], WHITE)
    return cap + path("M-0.16,0.0 v0.12 a0.16,0.08 0 0 0 0.32,0 v-0.12", WHITE) + line(0.24, -0.04, 0.24, 0.14, WHITE, 0.04)


def icon_bank(colour):
    coin = circle(0, 0, 0.23, WHITE)
    mark = (line(0, -0.14, 0, 0.14, colour, 0.05) + line(-0.09, -0.1, 0, 0.0, colour, 0.05)
            + line(0.09, -0.1, 0, 0.0, colour, 0.05) + line(-0.08, 0.03, 0.08, 0.03, colour, 0.04))
    return coin + mark


def icon_landmark():
    pts = []
    for k in range(10):
        r = 0.28 if k % 2 == 0 else 0.12
        a = math.radians(-90 + k * 36)
        pts.append((math.cos(a) * r, math.sin(a) * r))
    return poly(pts, WHITE)


MARKERS = {
    "landmark": ("#ff5a5f", icon_landmark),
    "park": ("#4caf50", icon_park),
    "museum": ("#8e6cd8", icon_museum),
    "shop": ("#ff8a3d", icon_shop),
    "hotel": ("#3d8bff", icon_hotel),
    "cafe": ("#a1663f", lambda: icon_cafe("#a1663f")),
    "hospital": ("#ff5a6e", icon_hospital),
    "school": ("#f2b705", icon_school),
    "bank": ("#1fa99a", lambda: icon_bank("#1fa99a")),
}


# --- pick-up and drop-off props --------------------------------------------

def taxi_stand_sign():
    plate = rrect(-0.3, -0.3, 0.6, 0.6, 0.12, "#FFD34D", OUT)
    checks = "".join(rrect(-0.24 + i * 0.12, -0.06 + (i % 2) * 0.06, 0.06, 0.06, 0.0, INK) for i in range(4))
    car = rrect(-0.16, 0.06, 0.32, 0.14, 0.05, INK)
    return shade(plate) + plate + checks + car


def kerb_paint():
    stripes = "".join(rrect(-0.07, -1.6 + i * 0.4, 0.14, 0.2, 0.02, "#ffd23f") for i in range(8))
    return rrect(-0.07, -1.6, 0.14, 3.2, 0.03, WHITE) + stripes


def wait_mark():
    return circle(0, 0, 0.38, "none", ' stroke="#ffd23f" stroke-width="0.07" stroke-dasharray="0.16 0.1"') + \
        circle(0, 0, 0.12, "#ffd23f")


def joining_path():
    base = rrect(-0.55, -0.5, 1.1, 1.0, 0.12, "#d9cdb6")
    tiles = "".join(line(-0.45 + i * 0.3, -0.42, -0.45 + i * 0.3, 0.42, "#c4b697", 0.03) for i in range(4))
    return base + tiles


def platform(style):
    if style == "wood":
        base = rrect(-0.8, -1.2, 1.6, 2.4, 0.18, "#c98f5a", OUT)
        lines = "".join(line(-0.7, -1.05 + i * 0.3, 0.7, -1.05 + i * 0.3, "#a8713f", 0.04) for i in range(8))
    else:
        base = rrect(-0.8, -1.2, 1.6, 2.4, 0.18, "#d8d2c8", OUT)
        lines = "".join(line(-0.7, -0.9 + i * 0.6, 0.7, -0.9 + i * 0.6, "#bfb6a8", 0.03) for i in range(4))
        lines += line(0, -1.1, 0, 1.1, "#bfb6a8", 0.03)
    return shade(base) + base + lines


def shade_tree():
    c = circle(0, 0, 0.95, GREEN, OUT)
    return shade(c) + c + circle(-0.25, -0.25, 0.45, GREEN_LIGHT, ' opacity="0.8"') + circle(0.3, 0.25, 0.3, GREEN_DARK, ' opacity="0.5"')


def shade_awning(colour):
    base = rrect(-0.95, -0.95, 1.9, 1.9, 0.2, WHITE, OUT)
    stripes = "".join(rrect(-0.95 + i * 0.38, -0.95, 0.19, 1.9, 0.0, colour) for i in range(5))
    edge = path("M-0.95,0.8 q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 "
                "q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 "
                "q0.095,0.18 0.19,0 q0.095,0.18 0.19,0 v-0.1 h-1.9 z", colour)
    return shade(base) + base + stripes + edge


def shade_shelter():
    roof = rrect(-0.95, -0.7, 1.9, 1.4, 0.16, "#9fd8ff", ' opacity="0.85"')
    frame = rrect(-0.95, -0.7, 1.9, 1.4, 0.16, "none", ' stroke="#4a90c2" stroke-width="0.08"')
    return shade(roof) + roof + frame + line(-0.6, -0.45, 0.2, -0.45, WHITE, 0.06, ' opacity="0.7"')


def start_line():
    band = rrect(-1.5, -0.25, 3.0, 0.5, 0.06, WHITE)
    dashes = "".join(rrect(-1.5 + i * 0.375, -0.25, 0.1875, 0.5, 0.0, "#ff5a5f") for i in range(8))
    return band + dashes


def start_banner():
    b = rrect(-1.7, -0.45, 3.4, 0.9, 0.4, "#ff5a5f", OUT)
    return shade(b) + b + rrect(-1.55, -0.32, 3.1, 0.2, 0.1, "#ff8a8d")


def finish_line():
    cells = []
    for i in range(12):
        for j in range(2):
            col = INK if (i + j) % 2 == 0 else WHITE
            cells.append(rrect(-1.5 + i * 0.25, -0.25 + j * 0.25, 0.25, 0.25, 0.0, col))
    posts = circle(-1.7, 0, 0.16, "#ff5a5f") + circle(1.7, 0, 0.16, "#ff5a5f")
    frame = rrect(-1.5, -0.25, 3.0, 0.5, 0.04, "none", ' stroke="#ffffff" stroke-width="0.04"')
    return "".join(cells) + frame + shade(posts) + posts


# --- decorations -----------------------------------------------------------

def tree(r=0.9, seed=0):
    rng = random.Random(seed)
    c = circle(0, 0, r, GREEN, OUT)
    blobs = "".join(circle(rng.uniform(-0.4, 0.4) * r, rng.uniform(-0.4, 0.4) * r, r * 0.35, GREEN_DARK, ' opacity="0.35"')
                    for _ in range(3))
    return shade(c) + c + blobs + circle(-0.3 * r, -0.32 * r, 0.4 * r, GREEN_LIGHT, ' opacity="0.9"')


def bench():
    seat = rrect(-0.2, -0.5, 0.4, 1.0, 0.08, "#c98f5a", OUT)
    slats = "".join(line(-0.14 + i * 0.14, -0.44, -0.14 + i * 0.14, 0.44, "#a8713f", 0.03) for i in range(3))
    return shade(seat) + seat + slats


def lawn():
    hedge = rrect(-2.0, -3.5, 4.0, 7.0, 0.6, GREEN, OUT)
    grass = rrect(-1.75, -3.25, 3.5, 6.5, 0.45, "#a9e27f")
    paths = rrect(-0.2, -3.25, 0.4, 6.5, 0.1, "#eadfc6")
    return shade(hedge) + hedge + grass + paths


def fountain():
    rim = circle(0, 0, 1.2, "#e7e2d8", OUT)
    return (shade(rim) + rim + circle(0, 0, 1.0, "#5ec3f2") + circle(0, 0, 0.7, "#86d6f7")
            + circle(0, 0, 0.28, "#e7e2d8") + circle(0, 0, 0.14, WHITE))


def flower_bed():
    bed = rrect(-0.6, -1.1, 1.2, 2.2, 0.5, "#8a6a4f", OUT)
    rng = random.Random(4)
    cols = ["#ff6b8a", "#ffd23f", "#ffffff", "#b38bff"]
    dots = "".join(circle(rng.uniform(-0.4, 0.4), rng.uniform(-0.9, 0.9), 0.12, rng.choice(cols)) for _ in range(16))
    leaves = "".join(circle(rng.uniform(-0.4, 0.4), rng.uniform(-0.9, 0.9), 0.15, GREEN) for _ in range(10))
    return shade(bed) + bed + leaves + dots


def lamp():
    glow = circle(0, 0, 0.3, "#fff3b0", ' opacity="0.7"')
    return glow + circle(0, 0, 0.14, "#6b7280") + circle(0, 0, 0.08, "#ffe066")


def parking():
    lot = rrect(-1.7, -3.0, 3.4, 6.0, 0.3, "#6b7385", OUT)
    bays = "".join(line(-1.5, -3.0 + i * 1.2, 1.5, -3.0 + i * 1.2, WHITE, 0.06) for i in range(1, 5))
    return shade(lot) + lot + bays


def car_top(colour):
    body = rrect(-0.5, -0.95, 1.0, 1.9, 0.35, colour, OUT)
    glass = rrect(-0.36, -0.5, 0.72, 0.38, 0.12, "#cfefff") + rrect(-0.36, 0.3, 0.72, 0.3, 0.1, "#cfefff")
    roof = rrect(-0.38, -0.1, 0.76, 0.4, 0.1, lighter(colour, 0.25))
    return shade(body) + body + glass + roof


def zebra():
    return "".join(rrect(-1.4 + i * 0.42, -0.45, 0.24, 0.9, 0.03, "#f7f7f2") for i in range(7))


# --- buildings, monuments and destinations ---------------------------------

def ground_shadow(w, h):
    return (f'<ellipse cx="0" cy="{h / 2 - 0.15:.3f}" rx="{w * 0.48:.3f}" ry="{0.35:.3f}" fill="{SHADOW}" '
            f'opacity="0.22" filter="url(#soft)"/>')


def building(w, h, roof, seed=0):
    """A top-down building: roof slab, roof detail and a soft shadow."""
    rng = random.Random(seed)
    r = min(w, h) * 0.12
    slab = rrect(-w / 2, -h / 2, w, h, r, roof, OUT)
    inner = rrect(-w / 2 + 0.18, -h / 2 + 0.18, w - 0.36, h - 0.36, r * 0.7, lighter(roof, 0.25))
    detail = ""
    kind = rng.randint(0, 2)
    if kind == 0:  # roof units
        for _ in range(rng.randint(1, 3)):
            ux, uy = rng.uniform(-w / 2 + 0.5, w / 2 - 0.9), rng.uniform(-h / 2 + 0.5, h / 2 - 0.9)
            detail += rrect(ux, uy, 0.45, 0.45, 0.08, "#e8ecf2") + circle(ux + 0.22, uy + 0.22, 0.12, "#b8c0cc")
    elif kind == 1:  # solar panels
        for i in range(3):
            detail += rrect(-w / 2 + 0.45, -h / 2 + 0.45 + i * 0.55, w * 0.45, 0.4, 0.06, "#3f6fb5")
    else:  # ridge roof
        detail = line(-w / 2 + 0.3, 0, w / 2 - 0.3, 0, darker(roof, 0.85), 0.12)
    return shade(slab) + slab + inner + detail


def windows(x0, y0, cols, rows, dx, dy, w, h, colour="#cfefff"):
    return "".join(rrect(x0 + i * dx, y0 + j * dy, w, h, 0.04, colour) for i in range(cols) for j in range(rows))


def front_building(w, h, wall, roof, door="#6b4f3a", rows=2, cols=3, sign=None):
    """Front view of a destination building standing on its plot, bottom at y = h/2."""
    body_h = h * 0.72
    top = h / 2 - body_h
    out = ground_shadow(w, h)
    out += rrect(-w / 2 + 0.1, top, w - 0.2, body_h, 0.2, wall)
    out += poly([(-w / 2, top + 0.05), (0, -h / 2), (w / 2, top + 0.05)], roof)
    out += windows(-w / 2 + 0.5, top + 0.4, cols, rows, (w - 1.0) / cols, body_h * 0.3, 0.5, 0.5)
    out += rrect(-0.35, h / 2 - 0.9, 0.7, 0.9, 0.12, door)
    if sign:
        out += rrect(-w * 0.3, top + body_h * 0.72 - 0.5, w * 0.6, 0.4, 0.12, sign)
    return out


def tower_building(w, h, wall, accent):
    out = ground_shadow(w, h)
    out += rrect(-w / 2 + 0.2, -h / 2 + 0.6, w - 0.4, h - 0.6, 0.25, wall)
    out += rrect(-w / 2 + 0.6, -h / 2, w - 1.2, 0.9, 0.2, accent)
    out += windows(-w / 2 + 0.55, -h / 2 + 1.1, 4, 7, (w - 1.1) / 4, (h - 2.2) / 7, 0.42, 0.42)
    out += rrect(-0.4, h / 2 - 0.9, 0.8, 0.9, 0.12, "#3b4a6b")
    return out


def statue_of_liberty(w, h):
    g = "#59c3a6"
    out = ground_shadow(w, h)
    out += rrect(-1.4, h / 2 - 1.8, 2.8, 1.8, 0.15, "#c9b79c") + rrect(-1.0, h / 2 - 2.4, 2.0, 0.7, 0.12, "#d8c8ae")
    out += poly([(-0.7, h / 2 - 2.4), (0.7, h / 2 - 2.4), (0.35, -0.6), (-0.35, -0.6)], g)
    out += circle(0, -1.05, 0.45, g)
    out += "".join(poly([(0, -1.4), (math.cos(a) * 0.85, -1.05 + math.sin(a) * 0.85), (math.cos(a + 0.3) * 0.5, -1.05 + math.sin(a + 0.3) * 0.5)], g)
                   for a in [math.radians(d) for d in (-160, -125, -90, -55, -20)])
    out += rrect(0.35, -3.2, 0.28, 2.4, 0.12, g)
    out += path("M0.49,-3.5 q0.3,0.25 0,0.5 q-0.3,-0.25 0,-0.5z", "#ffc53d")
    out += rrect(-0.9, -0.4, 0.5, 0.8, 0.12, darker(g, 0.9))
    return out


def big_ben(w, h):
    stone = "#e2c48c"
    out = ground_shadow(w, h)
    out += rrect(-1.2, -1.2, 2.4, h / 2 + 1.2, 0.15, stone)
    out += windows(-0.9, 0.6, 3, 3, 0.65, 0.8, 0.4, 0.55, "#b89a62")
    out += rrect(-1.4, -2.2, 2.8, 1.1, 0.2, "#d4b274")
    out += circle(0, -1.65, 0.45, WHITE) + line(0, -1.65, 0, -1.95, INK, 0.06) + line(0, -1.65, 0.2, -1.55, INK, 0.06)
    out += poly([(-1.2, -2.2), (0, -h / 2), (1.2, -2.2)], "#5b7c99")
    return out


def pyramids(w, h):
    out = ground_shadow(w, h)
    out += poly([(-w / 2, h / 2), (-w * 0.12, -h / 2 + 1.2), (w * 0.2, h / 2)], "#e9b95b")
    out += poly([(-w * 0.12, -h / 2 + 1.2), (w * 0.2, h / 2), (w * 0.05, h / 2)], "#d49c3f")
    out += poly([(-w * 0.1, h / 2), (w * 0.22, -h / 2), (w / 2, h / 2)], "#f2c76b")
    out += poly([(w * 0.22, -h / 2), (w / 2, h / 2), (w * 0.32, h / 2)], "#dba44a")
    out += circle(-w * 0.36, -h / 2 + 0.7, 0.5, "#ffd23f")
    return out


def leaning_tower(w, h):
    body = ""
    for i in range(7):
        y = h / 2 - (i + 1) * (h - 0.6) / 7
        body += rrect(-1.1, y, 2.2, (h - 0.6) / 7 - 0.08, 0.15, "#f4ecdc")
        body += windows(-0.85, y + 0.18, 4, 1, 0.5, 0.5, 0.24, 0.42, "#c9bda5")
    body += rrect(-0.7, -h / 2, 1.4, 0.65, 0.2, "#e6dcc6")
    return ground_shadow(w, h) + f'<g transform="rotate(5 0 {h / 2})">{body}</g>'


def eiffel_tower(w, h):
    c = "#b56b45"
    out = ground_shadow(w, h)
    out += poly([(-w / 2 + 0.3, h / 2), (-0.35, -h / 2 + 0.6), (0.35, -h / 2 + 0.6), (w / 2 - 0.3, h / 2),
                 (w / 2 - 1.1, h / 2), (0, -0.6), (-w / 2 + 1.1, h / 2)], c)
    out += path(f"M{-w / 2 + 1.1:.2f},{h / 2:.2f} Q0,{h / 2 - 2.2:.2f} {w / 2 - 1.1:.2f},{h / 2:.2f}", "#8fd0f5")
    out += rrect(-1.5, 0.8, 3.0, 0.35, 0.1, darker(c, 0.85)) + rrect(-0.8, -1.6, 1.6, 0.3, 0.1, darker(c, 0.85))
    out += rrect(-0.12, -h / 2, 0.24, 0.8, 0.1, c)
    return out


def opera_house(w, h):
    out = ground_shadow(w, h)
    out += rrect(-w / 2, h / 2 - 1.0, w, 1.0, 0.2, "#d9c3a0")
    for x, s in ((-2.6, 1.0), (-0.9, 1.25), (0.9, 1.05), (2.5, 0.8)):
        out += path(f"M{x - 1.4 * s:.2f},{h / 2 - 1.0:.2f} Q{x + 0.2:.2f},{h / 2 - 1.0 - 3.2 * s:.2f} "
                    f"{x + 1.2 * s:.2f},{h / 2 - 1.0:.2f} z", WHITE, f' stroke="#dfe6ee" stroke-width="0.06"')
        out += path(f"M{x - 0.6 * s:.2f},{h / 2 - 1.0:.2f} Q{x + 0.2:.2f},{h / 2 - 1.0 - 2.0 * s:.2f} "
                    f"{x + 0.6 * s:.2f},{h / 2 - 1.0:.2f} z", "#eef2f6")
    out += rrect(-w / 2, h / 2 - 0.35, w, 0.35, 0.1, "#4aa8e8")
    return out


def onion(x, base, r, colour, stripe):
    d = (f"M{x - r:.2f},{base:.2f} Q{x - r * 1.3:.2f},{base - r * 1.2:.2f} {x:.2f},{base - r * 2.2:.2f} "
         f"Q{x + r * 1.3:.2f},{base - r * 1.2:.2f} {x + r:.2f},{base:.2f} z")
    return path(d, colour) + path(f"M{x:.2f},{base - r * 2.2:.2f} v{r * 2.2:.2f}", "none",
                                  f' stroke="{stripe}" stroke-width="0.12"')


def saint_basil(w, h):
    out = ground_shadow(w, h)
    out += rrect(-w / 2 + 0.3, h / 2 - 2.4, w - 0.6, 2.4, 0.2, "#d9534f")
    out += windows(-w / 2 + 0.8, h / 2 - 2.0, 5, 1, (w - 1.6) / 5, 1, 0.35, 0.7, "#f7e3c4")
    out += rrect(-0.45, -h / 2 + 1.5, 0.9, h - 3.9, 0.15, "#f3d9b1")
    out += poly([(-0.45, -h / 2 + 1.6), (0, -h / 2 + 0.1), (0.45, -h / 2 + 1.6)], "#4caf50")
    for x, r, c, s in ((-2.2, 0.55, "#2f9bd8", "#ffd23f"), (-1.1, 0.65, "#ffd23f", "#4caf50"),
                       (1.1, 0.65, "#4caf50", "#ff5a5f"), (2.2, 0.55, "#ff5a5f", "#ffffff")):
        out += rrect(x - 0.35, h / 2 - 3.6, 0.7, 1.3, 0.1, "#f3d9b1")
        out += onion(x, h / 2 - 3.55, r, c, s)
    return out


def taj_mahal(w, h):
    marble = "#f7f3ec"
    out = ground_shadow(w, h)
    out += rrect(-w / 2 + 0.4, h / 2 - 0.5, w - 0.8, 0.5, 0.1, "#e4dccd")
    out += rrect(-2.2, h / 2 - 3.0, 4.4, 2.5, 0.15, marble)
    out += path(f"M-0.6,{h / 2 - 0.5:.2f} v-1.4 a0.6,0.7 0 0 1 1.2,0 v1.4 z", "#d6cdbd")
    out += onion(0, h / 2 - 3.0, 1.3, marble, "#e0d6c4")
    for x in (-1.6, 1.6):
        out += onion(x, h / 2 - 3.0, 0.4, marble, "#e0d6c4")
    for x in (-w / 2 + 0.7, w / 2 - 0.7):
        out += rrect(x - 0.18, h / 2 - 4.3, 0.36, 3.8, 0.1, marble) + circle(x, h / 2 - 4.4, 0.26, marble)
    return out


def golden_gate(w, h):
    red = "#e4572e"
    out = ground_shadow(w, h)
    out += rrect(-w / 2, h / 2 - 0.8, w, 0.8, 0.1, "#4aa8e8")
    out += rrect(-w / 2, h / 2 - 1.6, w, 0.35, 0.08, red)
    for x in (-2.2, 2.2):
        out += rrect(x - 0.3, -h / 2, 0.6, h - 0.8, 0.1, red) + rrect(x - 0.45, -h / 2 + 0.9, 0.9, 0.2, 0.05, red)
    cable = (f"M{-w / 2:.2f},{h / 2 - 1.6:.2f} Q-3.2,-0.2 -2.2,{-h / 2 + 0.2:.2f} Q0,{h / 2 - 1.5:.2f} "
             f"2.2,{-h / 2 + 0.2:.2f} Q3.2,-0.2 {w / 2:.2f},{h / 2 - 1.6:.2f}")
    out += path(cable, "none", f' stroke="{red}" stroke-width="0.12"')
    return out


def christ_redeemer(w, h):
    stone = "#eceae4"
    out = ground_shadow(w, h)
    out += path(f"M{-w / 2:.2f},{h / 2:.2f} Q0,{h / 2 - 2.6:.2f} {w / 2:.2f},{h / 2:.2f} z", "#6fbf5a")
    out += rrect(-0.5, h / 2 - 2.2, 1.0, 0.6, 0.1, "#d6d2c8")
    out += poly([(-0.45, h / 2 - 2.2), (0.45, h / 2 - 2.2), (0.3, -1.6), (-0.3, -1.6)], stone)
    out += rrect(-w / 2 + 0.3, -1.9, w - 0.6, 0.45, 0.2, stone)
    out += circle(0, -2.35, 0.38, stone)
    return out


def empire_state(w, h):
    wall = "#d7dbe3"
    out = ground_shadow(w, h)
    out += rrect(-1.7, h / 2 - 2.0, 3.4, 2.0, 0.1, wall)
    out += rrect(-1.2, -1.6, 2.4, h / 2 - 0.3, 0.1, wall)
    out += rrect(-0.8, -2.8, 1.6, 1.3, 0.1, wall)
    out += rrect(-0.45, -3.6, 0.9, 0.9, 0.1, wall)
    out += rrect(-0.08, -h / 2, 0.16, 0.7, 0.05, "#aab2c0")
    out += "".join(line(x, -1.4, x, h / 2 - 0.2, "#aab8cc", 0.1) for x in (-0.8, -0.4, 0, 0.4, 0.8))
    return out


MONUMENTS = {
    "statue_of_liberty": statue_of_liberty, "big_ben": big_ben, "pyramids": pyramids,
    "leaning_tower": leaning_tower, "eiffel_tower": eiffel_tower, "opera_house": opera_house,
    "saint_basil": saint_basil, "taj_mahal": taj_mahal, "golden_gate": golden_gate,
    "christ_redeemer": christ_redeemer, "empire_state": empire_state,
}

DESTINATIONS = {
    "post_office": lambda w, h: front_building(w, h, "#ffe1a8", "#2f7fd8", sign="#2f7fd8"),
    "office_tower": lambda w, h: tower_building(w, h, "#8fb8de", "#4f79a8"),
    "school": lambda w, h: front_building(w, h, "#ffd6a5", "#e4572e", cols=4, sign="#f2b705"),
    "home": lambda w, h: front_building(w, h, "#fff4e0", "#ff7b6b", rows=1, cols=2),
    "hospital": lambda w, h: front_building(w, h, WHITE, "#ff5a6e", cols=4, sign="#ff5a6e"),
    "station": lambda w, h: front_building(w, h, "#e9d8c4", "#6b7a8f", cols=5, sign="#2b9348"),
    "cinema": lambda w, h: front_building(w, h, "#3d3b5c", "#b38bff", cols=3, sign="#ffd23f"),
    "stadium": lambda w, h: front_building(w, h, "#e6eef5", "#2f9bd8", rows=1, cols=5, sign="#2b9348"),
    "supermarket": lambda w, h: front_building(w, h, "#f7f7f2", "#4caf50", rows=1, cols=4, sign="#ff8a3d"),
    "library": lambda w, h: front_building(w, h, "#e8dcc8", "#8e6cd8", cols=4, sign="#8e6cd8"),
    "airport": lambda w, h: front_building(w, h, "#dbe9f6", "#9aa7b8", rows=1, cols=6, sign="#3d8bff"),
    "apartments": lambda w, h: tower_building(w, h, "#ffcfb3", "#ff7b6b"),
}


def svg_file(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * PX_PER_UNIT:.0f}" height="{h * PX_PER_UNIT:.0f}" '
            f'viewBox="{-w / 2:.3f} {-h / 2:.3f} {w:.3f} {h:.3f}">\n<defs>{SOFT}</defs>\n{body}\n</svg>\n')


def sprite_table():
    """Every sprite by its name under assets/art: (width, height, SVG body)."""
    t = {}
    for name, (colour, icon) in MARKERS.items():
        t[f"markers/{name}"] = (1.2, 1.2, badge(colour, icon()))
    t["points/taxi_stand_sign"] = (0.7, 0.7, taxi_stand_sign())
    t["points/kerb_paint"] = (0.14, 3.2, kerb_paint())
    t["points/wait_mark"] = (0.9, 0.9, wait_mark())
    t["points/joining_path"] = (1.1, 1.0, joining_path())
    t["points/platform_stone"] = (1.6, 2.4, platform("stone"))
    t["points/platform_wood"] = (1.6, 2.4, platform("wood"))
    t["points/shade_tree"] = (2.0, 2.0, shade_tree())
    t["points/shade_awning_red"] = (2.0, 2.0, shade_awning("#ff5a5f"))
    t["points/shade_awning_blue"] = (2.0, 2.0, shade_awning("#3d8bff"))
    t["points/shade_shelter"] = (2.0, 2.0, shade_shelter())
    t["points/start_line"] = (3.0, 0.5, start_line())
    t["points/start_banner"] = (3.4, 0.9, start_banner())
    t["points/finish_line"] = (3.6, 0.8, finish_line())
    t["decos/tree_round"] = (2.0, 2.0, tree(0.9))
    t["decos/bench"] = (0.4, 1.0, bench())
    t["decos/lawn"] = (4.0, 7.0, lawn())
    t["decos/fountain"] = (2.4, 2.4, fountain())
    t["decos/flower_bed"] = (1.2, 2.2, flower_bed())
    t["decos/lamp"] = (0.6, 0.6, lamp())
    t["decos/parking"] = (3.4, 6.0, parking())
    t["decos/parked_car_a"] = (1.0, 1.9, car_top("#ff7b6b"))
    t["decos/parked_car_b"] = (1.0, 1.9, car_top("#6ec6ff"))
    t["decos/zebra"] = (3.0, 0.9, zebra())
    return t


def sized_table(cities, destinations):
    """Monument and destination sprites at the sizes the content files give them."""
    t = {}
    for m in [c["monument"] for c in cities["cities"]] + cities["secondMonuments"]:
        w, h = m["spriteSize"]
        key = m["sprite"].split("/")[1]
        t[m["sprite"]] = (w, h, MONUMENTS[key](w, h))
    for d in destinations["destinations"]:
        w, h = d["spriteSize"]
        key = d["NormalMonumentSprite"].split("/")[1]
        t[d["NormalMonumentSprite"]] = (w, h, DESTINATIONS[key](w, h))
    return t


def all_sprites():
    import json
    with open(os.path.join(ROOT, "content", "cities.json")) as f:
        cities = json.load(f)
    with open(os.path.join(ROOT, "content", "destinations.json")) as f:
        dests = json.load(f)
    t = sprite_table()
    t.update(sized_table(cities, dests))
    return t


def main():
    t = all_sprites()
    for name, (w, h, body) in sorted(t.items()):
        p = os.path.join(ART, name + ".svg")
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(svg_file(w, h, body))
    print(f"wrote {len(t)} sprites under {ART}")


if __name__ == "__main__":
    main()

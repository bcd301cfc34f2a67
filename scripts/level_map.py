"""Top-down map of one level as the game builds it, with a town filled in around the road.

The game lays the level out (`curbside --dump-level N --seed S`): every piece's path and the art that
the pieces, crossings, pick-up and drop-off points, decorations, location markers, bridges and the
last destination draw, in the renderer's order. This draws that art from assets/art/ and adds houses
and trees where the road and its art leave room; the town's own draws use a fixed seed.

Used by `design_roads.py map N`.
"""

import base64
import json
import math
import os
import random
import subprocess
from xml.sax.saxutils import escape

import design_roads as dr
import design_sprites as ds

ART_DIR = os.path.join(dr.ROOT, "assets", "art")
MAP_DIR = os.path.join(dr.ROOT, "build", "maps")
MAP_PX_PER_UNIT = 14
GAMES = [os.path.join(dr.ROOT, "build", preset, "app", "curbside") for preset in ("release", "dev")]
MARGIN = 12.0
TEXT_INK = "#2b2d42"


def find_game():
    for path in GAMES:
        if os.access(path, os.X_OK):
            return path
    raise SystemExit("level_map: no built game in build/release or build/dev (cmake --build --preset release)")


def dump_level(game, level, seed):
    """The built level as the game describes it."""
    out = subprocess.run([game, "--dump-level", str(level), "--seed", str(seed)], check=True,
                         capture_output=True, text=True, cwd=dr.ROOT).stdout
    return json.loads(out)


def art_box(item):
    """The four world corners of a drawn sprite."""
    w, h = item["width"], item["height"]
    px, py = item["pivot"]
    a = math.radians(item["rotation"])
    ca, sa = math.cos(a), math.sin(a)
    out = []
    for u, v in ((-px * w, -py * h), ((1 - px) * w, -py * h), ((1 - px) * w, (1 - py) * h), (-px * w, (1 - py) * h)):
        out.append((item["x"] + u * ca - v * sa, item["y"] + u * sa + v * ca))
    return out


def fill_points(corners, step=0.5):
    """Points over the quadrilateral `corners` (a rectangle), `step` apart."""
    a, b, _, d = corners
    ab, ad = dr.sub(b, a), dr.sub(d, a)
    nu = max(1, int(math.hypot(*ab) / step))
    nv = max(1, int(math.hypot(*ad) / step))
    return [dr.add(a, dr.add(dr.mul(ab, i / nu), dr.mul(ad, j / nv))) for i in range(nu + 1) for j in range(nv + 1)]


class MapBuilder:
    def __init__(self, dump, seed):
        self.dump = dump
        self.rng = random.Random(seed)
        self.paths = [[tuple(p) for p in piece["path"]] for piece in dump["pieces"]]
        self.art = [d for d in dump["drawn"] if "sprite" in d]

    # -- town ----------------------------------------------------------------
    def road_points(self):
        """Points the houses keep clear of by the road's half width: the pieces' paths."""
        pts = []
        for path in self.paths:
            for p, q in zip(path, path[1:]):
                n = max(1, int(math.dist(p, q) / 0.5))
                pts += [dr.add(p, dr.mul(dr.sub(q, p), k / n)) for k in range(n)]
            pts += path[-1:]
        return pts

    def art_points(self):
        """Points covered by art other than the road pieces (cross streets, tracks, points, monuments)."""
        pts = []
        for item in self.art:
            if not item["sprite"].startswith("roads/"):
                pts += fill_points(art_box(item))
        return pts

    def town(self, bounds):
        cell = 4.0

        def grid_of(points):
            grid = {}
            for p in points:
                grid.setdefault((int(p[0] // cell), int(p[1] // cell)), []).append(p)
            return grid

        road, art = grid_of(self.road_points()), grid_of(self.art_points())

        def dist(grid, p):
            cx, cy = int(p[0] // cell), int(p[1] // cell)
            best = 99.0
            for gx in range(cx - 2, cx + 3):
                for gy in range(cy - 2, cy + 3):
                    for q in grid.get((gx, gy), ()):
                        best = min(best, math.dist(p, q))
            return best

        placed = []

        def blocked(p, r):
            return any(math.dist(p, c) < r + cr for c, cr in placed)

        x0, y0, x1, y1 = bounds
        out = []
        clear = dr.HALF_SURFACE + dr.VERGE_WIDTH + 0.35
        step = 5.0
        y = y0
        row = 0
        while y < y1:
            x = x0 + (row % 2) * 1.2
            while x < x1:
                w = self.rng.uniform(3.0, 4.3)
                h = self.rng.uniform(3.0, 4.3)
                c = (x + self.rng.uniform(-0.3, 0.3), y + self.rng.uniform(-0.3, 0.3))
                probe = [(c[0] + sx * w / 2, c[1] + sy * h / 2) for sx in (-1, 0, 1) for sy in (-1, 0, 1)]
                if (min(dist(road, p) for p in probe) > clear and min(dist(art, p) for p in probe) > 0.3
                        and not blocked(c, max(w, h) / 2)):
                    roof = self.rng.choice(ds.ROOFS)
                    out.append(f'<g transform="translate({c[0]:.3f},{-c[1]:.3f})">'
                               f'{ds.building(w, h, roof, self.rng.randint(0, 999))}</g>')
                    placed.append((c, max(w, h) / 2))
                x += step
            y += step
            row += 1
        # street trees along the verges
        for path in self.paths:
            for q, q2 in zip(path, path[1:]):
                d = dr.sub(q2, q)
                ln = math.hypot(*d) or 1
                nrm = (-d[1] / ln, d[0] / ln)
                for sgn in (-1, 1):
                    p = dr.add(q, dr.mul(nrm, sgn * 3.7))
                    if (dist(road, p) > 3.4 and dist(art, p) > 0.9 and not blocked(p, 0.8)
                            and self.rng.random() < 0.3):
                        r = self.rng.uniform(0.6, 0.85)
                        out.append(f'<g transform="translate({p[0]:.3f},{-p[1]:.3f})">{ds.tree(r, self.rng.randint(0, 99))}</g>')
                        placed.append((p, r))
        return out

    # -- drawing -------------------------------------------------------------
    def bounds(self):
        pts = [p for path in self.paths for p in path]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return (min(xs) - MARGIN, min(ys) - MARGIN, max(xs) + MARGIN, max(ys) + MARGIN)

    def art_defs(self):
        """Each art file once, as an image the drawn sprites use."""
        ids = {}
        defs = []
        for item in self.art:
            name = item["sprite"]
            if name in ids:
                continue
            ids[name] = f"art{len(ids)}"
            with open(os.path.join(ART_DIR, name + ".svg"), "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            defs.append(f'<image id="{ids[name]}" width="1" height="1" preserveAspectRatio="none" '
                        f'href="data:image/svg+xml;base64,{data}"/>')
        return defs, ids

    @staticmethod
    def sprite(item, ident):
        w, h = item["width"], item["height"]
        px, py = item["pivot"]
        fx = -1 if item["flipX"] else 1
        fy = -1 if item["flipY"] else 1
        alpha = "" if item["alpha"] >= 1 else f' opacity="{item["alpha"]:.2f}"'
        return (f'<use href="#{ident}" transform="translate({item["x"]:.3f},{-item["y"]:.3f}) '
                f'rotate({-item["rotation"]:.2f}) scale({fx},{fy}) translate({-px * w:.3f},{-(1 - py) * h:.3f}) '
                f'scale({w:.4f},{h:.4f})"{alpha}/>')

    @staticmethod
    def text(item):
        """A world text: lines placed by their alignment about the position, centred vertically on it."""
        size = item["size"]
        anchor = {"left": "start", "centre": "middle", "right": "end"}[item["align"]]
        lines = item["text"].split("\n")
        lead = size * 1.15
        top = -(len(lines) - 1) * lead / 2 + size * 0.35
        outline = (f' stroke="{item["outline"]}" stroke-width="{size * 0.25:.3f}" paint-order="stroke"'
                   if item["outline"] else "")
        spans = "".join(f'<tspan x="0" y="{top + k * lead:.3f}">{escape(line)}</tspan>' for k, line in enumerate(lines))
        return (f'<text transform="translate({item["x"]:.3f},{-item["y"]:.3f}) rotate({-item["rotation"]:.2f})" '
                f'font-size="{size:.3f}" font-family="Noto Sans CJK SC, sans-serif" '
                f'font-weight="{"bold" if item["bold"] else "normal"}" text-anchor="{anchor}" '
                f'fill="{item["colour"]}"{outline}>{spans}</text>')

    def svg(self):
        b = self.bounds()
        town = self.town(b)
        defs, ids = self.art_defs()
        drawn = [self.sprite(d, ids[d["sprite"]]) if "sprite" in d else self.text(d) for d in self.dump["drawn"]]
        w, h = b[2] - b[0], b[3] - b[1]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * MAP_PX_PER_UNIT:.0f}" '
                f'height="{h * MAP_PX_PER_UNIT:.0f}" viewBox="{b[0]:.2f} {-b[3]:.2f} {w:.2f} {h:.2f}">\n'
                f'<defs>{ds.SOFT}{"".join(defs)}</defs>\n'
                f'<rect x="{b[0]:.2f}" y="{-b[3]:.2f}" width="{w:.2f}" height="{h:.2f}" fill="{dr.PALETTE["grass"]}"/>\n'
                + "\n".join(town) + "\n" + "\n".join(drawn) + "\n</svg>\n")


def write_map(level, png=False, seed=1, game=None):
    """Writes build/maps/level_NN.svg (and .png) of the level the game builds with `seed`."""
    os.makedirs(MAP_DIR, exist_ok=True)
    mb = MapBuilder(dump_level(game or find_game(), level, seed), seed)
    path = os.path.join(MAP_DIR, f"level_{level:02d}.svg")
    with open(path, "w") as f:
        f.write(mb.svg())
    if png:
        out = path[:-4] + ".png"
        subprocess.run(["rsvg-convert", path, "-o", out], check=True)
        return out
    return path

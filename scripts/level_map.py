"""Top-down map of one table level, drawn from the level content: road pieces, crossings, pick-up and
drop-off points, decorations, location markers, the last destination, and a town filled in around the road.

Used by `design_roads.py map N`. Placement rules follow the road builder; the random draws use a fixed seed.
"""

import json
import math
import os
import random

import design_roads as dr
import design_sprites as ds

CONTENT = os.path.join(dr.ROOT, "content")
MAP_DIR = os.path.join(dr.ROOT, "build", "maps")
MAP_PX_PER_UNIT = 14

BUSY = {12, 13, 17, 20, 22, 23, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 41}
CROSSING_NEAR = set(range(5, 26)) | set(range(28, 33))
TURN_LIKE = {4, 5, 6, 7, 12, 13, 16, 17, 19, 21, 22, 23, 24, 25, 26, 27, 42, 43, 44, 45}
ALWAYS_MARKED = {14, 15, 18, 20, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}
CROWDING_NEXT = set(range(19, 26)) | set(range(33, 37))
CROWDING_NEIGHBOUR = {20, 33, 34, 35, 36, 37, 38, 39, 46, 47}
SENSITIVE = {4, 5, 6, 7, 16, 19, 21, 27, 42, 43, 44, 45}


def load(name):
    with open(os.path.join(CONTENT, name)) as f:
        return json.load(f)


def city_index(level):
    if level <= 5:
        return 0
    if level <= 12:
        return 1
    if level <= 20:
        return 2
    c = ((level - 1) % 100) // 10
    return c + 1 if c < 9 else 0


def last_location_index(level):
    return 1 if level in (5, 12) or (level > 10 and level % 10 == 0) else 0


def rotate(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def place_sprite(sprites, name, pos, rot=0.0, scale=1.0, size=None):
    """SVG group drawing sprite `name` centred at world pos, turned by rot degrees."""
    w, h, body = sprites[name]
    sx = sy = scale
    if size:
        sx, sy = size[0] / w * scale, size[1] / h * scale
    return (f'<g transform="translate({pos[0]:.3f},{-pos[1]:.3f}) rotate({-rot:.2f}) '
            f'scale({sx:.3f},{sy:.3f})">{body}</g>')


class MapBuilder:
    def __init__(self, level, params, placement, seed):
        self.level = level
        self.rng = random.Random(seed)
        self.pieces = dr.build_pieces(params)
        self.points = load("points.json")
        self.cities = load("cities.json")
        self.dests = load("destinations.json")
        self.sprites = ds.all_sprites()
        self.city = city_index(level)
        self.final = last_location_index(level)
        if placement is None:
            if self.final:
                placement = self.cities["cities"][self.city]["monument"]["PlacementType"]
            else:
                placement = self.dests["destinations"][0]["NormalPlacementType"]
            if placement == 1:
                placement = self.rng.choice([2, 3])
        self.placement = placement
        self.placed = dr.layout(level, self.pieces, placement)
        self.types = [int(x) for x in dr.LEVELS[level][0].split()]
        self.codes = [int(x) for x in dr.LEVELS[level][1].split()]
        self.streets = []  # crossings drawn as side streets: (crossing dict, offset)
        self.tracks = []
        self.over = []  # elements over the road
        self.props = []  # sprites beside the road
        self.labels = []
        self.obstacles = []  # (centre, radius) that the town keeps clear of

    # -- placement -----------------------------------------------------------
    def add_template(self, tpl, pos, rot=None):
        rot = tpl.get("rotation", 0.0) if rot is None else rot
        for ch in tpl["children"]:
            if "sprite" not in ch or ch["sprite"] == "decos/cross_street":
                continue  # side streets are drawn with the roads
            local = ch["position"]
            world = dr.add(pos, rotate(local, rot))
            el = place_sprite(self.sprites, ch["sprite"], world, rot + ch.get("rotation", 0.0), size=ch.get("size"))
            (self.over if ch.get("sortingOrder", 5) <= 2 and "kerb" in ch["sprite"] else self.props).append(el)
            self.obstacles.append((world, max(ch.get("size", [1, 1])) / 2 + 0.3))

    def cross_street(self, piece_type, pos, kind="street"):
        h = dr.DIRS[dr.GRAMMAR[piece_type][1]]
        axis = dr.perp_right(h)
        c = {"kind": kind, "axis": [axis[0], axis[1], 0.0], "halfLength": 9.0, "width": 3.0}
        self.streets.append((c, pos))

    def marker(self, pos, alignment):
        self.labels.append((pos, alignment))
        self.obstacles.append((dr.add(pos, dr.BADGE_FROM_PIVOT), 1.0))

    def dress(self):
        pts = self.points
        side_left = self.rng.random() < 0.5
        p0 = self.pieces[0]
        if self.rng.randint(0, 2):
            self.marker(self.pointer(p0, side_left, False), 2 if side_left else 0)
            side_left = not side_left
        n = len(self.types)
        table = [(t, li, pos) for t, kind, li, pos in self.placed if kind == "table"]
        for i, (L, li, pos) in enumerate(table):
            code = self.codes[i]
            piece = self.pieces[L]
            # markers
            if not (code in (37, 38, 75, 80, 81) or L in (8, 9, 10, 11)):
                crowded = False
                skip_side = False
                if 2 <= i <= n - 2:
                    crowded = any(self.codes[k] in CROSSING_NEAR for k in (i - 1, i, i + 1))
                    skip_side = self.types[i + 1] in BUSY or self.types[i - 1] in BUSY
                if L <= 3 and not crowded and not skip_side:
                    off = self.pointer(piece, side_left, code != 0)
                    shift = self.side_shift(L, code)
                    self.marker(dr.add(dr.add(pos, off), shift), 2 if side_left else 0)
                    side_left = not side_left
                elif L >= 4:
                    blocked = False
                    if i >= 2 and L in SENSITIVE:
                        blocked = self.types[i - 1] in CROWDING_NEIGHBOUR
                    if i + 1 < n:
                        blocked = blocked or self.codes[i + 1] == 5 or self.codes[i + 1] in CROWDING_NEXT
                        if L in SENSITIVE:
                            blocked = blocked or self.types[i + 1] in CROWDING_NEIGHBOUR
                    prev = self.types[i - 1] if i > 0 else 0
                    if not blocked and (prev not in TURN_LIKE or L in ALWAYS_MARKED or code == 76):
                        e = dr.fixed_points(piece, dr.load_params()[L])
                        for p, a in e:
                            self.marker(dr.add(pos, p), 2 if a else 0)
            # decorations and crossings
            if code == 80 and L <= 3:
                k = self.rng.choice([0, 1]) if L <= 1 else self.rng.choice([2, 3])
                rot = self.rng.choice([0.0, 180.0]) if L <= 1 else self.rng.choice([-90.0, 90.0])
                self.add_template(pts["Decos"][k], pos, rot)
            if code == 81 and L <= 1:
                self.add_template(pts["Decos"][4], pos, 0.0)
                self.cross_street(2, pos)
            if code in (1, 2) or 6 <= code <= 40:
                if piece.kind in ("straight", "connector"):
                    self.cross_street(L, pos, "railway" if code in (2, 39) else "street")
            if code == 3:
                k = {0: self.rng.choice([0, 1]), 1: 4, 2: 3, 3: 2}.get(L, 0)
                self.add_template(pts["pickUpLines"][k], pos)
            if code == 4:
                k = {0: self.rng.choice([0, 1]), 1: 3, 2: 2, 3: 4}.get(L, 0)
                self.add_template(pts["DropLines"][k], pos)
            if piece.kind == "crossing":
                self.obstacles.append((pos, 3.0))
        # last destination
        last = [(t, pos) for t, kind, li, pos in self.placed if kind == "last"]
        final_type = {0: 0, 2: 2, 3: 3}[self.placement]
        runs = last[-3:]
        k = {0: self.rng.choice([0, 1]), 2: 2, 3: 4}[self.placement]
        tpl = pts["DropLines"][k]
        pos = runs[0][1]
        drop = next(ch for ch in tpl["children"] if ch["name"] == "DropPoint")
        drop_world = dr.add(pos, rotate(drop["position"], tpl["rotation"]))
        if self.final:
            m = self.cities["cities"][self.city]["monument"]
            sprite, gap, mpos, scale = m["sprite"], m["locationGap"], m["monumentPosition"], m["monumentScale"]
            name, npos = m["name"], m["locationNamePosition"]
        else:
            d = self.dests["destinations"][0]
            sprite, gap, mpos, scale = (d["NormalMonumentSprite"], d["NormalLocationGap"],
                                        d["NormalMonumentPosition"], d["NormalMonumentScale"])
            name, npos = d["NormalMonumentName"], d["NormalLocationNamePosition"]
        origin = dr.add(drop_world, gap)
        mon = dr.add(origin, mpos)
        self.monument = (sprite, mon, scale, name, dr.add(origin, npos))
        w, h, _ = self.sprites[sprite]
        self.obstacles.append((mon, max(w, h) * 0.6))
        fin = runs[1][1]
        rot = {0: 0.0, 3: 90.0, 2: 90.0}[final_type]
        fin = dr.add(fin, {0: (0, 0), 3: (5.5, 0), 2: (-5.5, 0)}[final_type])
        self.over.append(place_sprite(self.sprites, "points/finish_line", fin, rot))
        self.over.append(place_sprite(self.sprites, "points/start_line", tuple(self.points["StartLine"]["position"][:2])))
        off = self.pointer(self.pieces[final_type], side_left, False)
        shift = {0: (0, 3.0), 3: (-3.0, 0), 2: (3.0, 0)}[final_type]
        self.marker(dr.add(dr.add(runs[1][1], off), shift), 2 if side_left else 0)

    def pointer(self, piece, left, crossing):
        h1 = dr.DIRS[piece.exit]
        l, r = dr.side_badges(h1, dr.CROSSING_CLEAR if crossing else 0.0)
        return dr.pivot(l if left else r)

    def side_shift(self, L, code):
        r = self.rng.uniform
        if L == 0:
            s = (0, r(-0.5, 0.5)) if code == 0 else (0, r(0.25, 0.5))
            return dr.add(s, (0, 0.75)) if code in (3, 4) else s
        if L == 1:
            s = (0, r(-0.5, 0.5)) if code == 0 else (0, -r(0.25, 0.5))
            return dr.add(s, (0, -0.75)) if code in (3, 4) else s
        if L == 2:
            s = (r(-0.5, 0.5), 0) if code == 0 else (r(0.5, 0.75), 0)
            return dr.add(s, (0.75, 0)) if code in (3, 4) else s
        s = (r(-0.5, 0.5), 0) if code == 0 else (-r(0.5, 0.75), 0)
        return dr.add(s, (-0.75, 0)) if code in (3, 4) else s

    # -- town ----------------------------------------------------------------
    def road_points(self):
        pts = []
        for t, kind, li, pos in self.placed:
            pts += [dr.add(q, pos) for q, s in self.pieces[t].samples(0.5)]
            if self.pieces[t].kind == "crossing":
                c = dr.crossing_data(self.pieces[t])
                pts += self.segment_points(c, pos)
        for c, pos in self.streets:
            pts += self.segment_points(c, pos)
        return pts

    @staticmethod
    def segment_points(c, pos):
        ax = c["axis"]
        n = int(c["halfLength"] * 2 / 0.5)
        return [(pos[0] + ax[0] * (-c["halfLength"] + k * 0.5), pos[1] + ax[1] * (-c["halfLength"] + k * 0.5))
                for k in range(n + 1)]

    def town(self, bounds):
        cell = 4.0
        grid = {}
        for p in self.road_points():
            grid.setdefault((int(p[0] // cell), int(p[1] // cell)), []).append(p)

        def road_dist(p):
            cx, cy = int(p[0] // cell), int(p[1] // cell)
            best = 99.0
            for gx in range(cx - 2, cx + 3):
                for gy in range(cy - 2, cy + 3):
                    for q in grid.get((gx, gy), ()):
                        d = math.dist(p, q)
                        if d < best:
                            best = d
            return best

        def blocked(p, r):
            return any(math.dist(p, c) < r + cr for c, cr in self.obstacles)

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
                if min(road_dist(p) for p in probe) > clear and not blocked(c, max(w, h) / 2):
                    roof = self.rng.choice(ds.ROOFS)
                    out.append(f'<g transform="translate({c[0]:.3f},{-c[1]:.3f})">'
                               f'{ds.building(w, h, roof, self.rng.randint(0, 999))}</g>')
                    self.obstacles.append((c, max(w, h) / 2))
                x += step
            y += step
            row += 1
        # street trees along the verges
        for t, kind, li, pos in self.placed:
            samples = self.pieces[t].samples(3.0)
            for (q, s), (q2, s2) in zip(samples, samples[1:]):
                d = dr.sub(q2, q)
                ln = math.hypot(*d) or 1
                nrm = (-d[1] / ln, d[0] / ln)
                for sgn in (-1, 1):
                    p = dr.add(dr.add(q, pos), dr.mul(nrm, sgn * 3.7))
                    if road_dist(p) > 3.4 and not blocked(p, 0.8) and self.rng.random() < 0.55:
                        r = self.rng.uniform(0.6, 0.85)
                        out.append(f'<g transform="translate({p[0]:.3f},{-p[1]:.3f})">{ds.tree(r, self.rng.randint(0, 99))}</g>')
                        self.obstacles.append((p, r))
        return out

    # -- drawing -------------------------------------------------------------
    def bounds(self):
        xs, ys = [], []
        for t, kind, li, pos in self.placed:
            for q, s in self.pieces[t].samples(1.0):
                xs.append(q[0] + pos[0])
                ys.append(q[1] + pos[1])
        m = 12.0
        return (min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m)

    def svg(self):
        self.dress()
        b = self.bounds()
        town = self.town(b)
        layers = [[] for _ in range(7)]
        defs = [ds.SOFT]
        top = []
        for n, (t, kind, li, pos) in enumerate(self.placed):
            piece = self.pieces[t]
            dfs, under, road, over = dr.piece_svg_elements(piece, pos, ident=f"mk{n}", bounds=b)
            defs += dfs
            if piece.kind == "crossing" and len(road) > 7:  # junction: street layers interleaved
                main = road[0::2][:4] + road[8:]
                street = road[1::2][:4]
                for k in range(4):
                    layers[k] += [main[k], street[k]]
                for k in range(4, 7):
                    layers[k].append(main[k])
            else:
                for k, el in enumerate(road):
                    layers[k].append(el)
            top += over
        for n, (c, pos) in enumerate(self.streets):
            # On the map a side street runs on past its traffic lanes and ends in a rounded close.
            c = dict(c, halfLength=c["halfLength"] + 3.0)
            street, track = dr.cross_street_svg(c, pos)
            street = [el.replace("/>", ' stroke-linecap="round"/>') for el in street]
            if c["kind"] == "street":
                for k, el in enumerate(street):
                    layers[k].append(el)
            else:
                top += track
        body = []
        for layer in layers:
            body += layer
        for br in dr.bridges_for(self.level, self.pieces, self.placement):
            x, y = br["position"][0], br["position"][1]
            top.append(f'<g transform="translate({x:.3f},{-y:.3f}) rotate({-br["rotation"]:.2f})">{dr.bridge_body()}</g>')
        labels = []
        for pos, align in self.labels:
            idx = len(labels) // 2
            names = self.cities["cities"][self.city]["locations"]
            kinds = self.cities["Location_Index"]
            k = idx % len(names)
            sprite = self.cities["locationSprites"][kinds[k]]
            labels.append(place_sprite(self.sprites, sprite, dr.add(pos, dr.BADGE_FROM_PIVOT)))
            labels.append(self.text(names[k], pos, align))
        sprite, mon, scale, name, name_pos = self.monument
        mon_el = place_sprite(self.sprites, sprite, mon, 0.0, scale)
        mon_label = self.text(name, name_pos, 1, size=0.6)
        w, h = b[2] - b[0], b[3] - b[1]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * MAP_PX_PER_UNIT:.0f}" '
                f'height="{h * MAP_PX_PER_UNIT:.0f}" viewBox="{b[0]:.2f} {-b[3]:.2f} {w:.2f} {h:.2f}">\n'
                f'<defs>{"".join(defs)}</defs>\n'
                f'<rect x="{b[0]:.2f}" y="{-b[3]:.2f}" width="{w:.2f}" height="{h:.2f}" fill="{dr.PALETTE["grass"]}"/>\n'
                + "\n".join(town) +
                f'\n<g fill="none" stroke-linecap="butt" stroke-linejoin="round">\n' + "\n".join(body) + "\n"
                + "\n".join(top) + "\n</g>\n" + "\n".join(self.over) + "\n" + "\n".join(self.props) + "\n"
                + "\n".join(labels) + "\n" + mon_el + "\n" + mon_label + "\n</svg>\n")

    @staticmethod
    def text(s, pivot_pos, align, size=0.42):
        # Text layout of the marker: Left (0) at (2.14, -0.55) top-left, Middle (1) at (0.9, -0.55), Right (2) at (-0.3, -0.55).
        off, anchor = {0: ((2.14, -0.55), "start"), 1: ((0.9, -0.55), "middle"), 2: ((-0.3, -0.55), "end")}[align]
        x, y = pivot_pos[0] + off[0], pivot_pos[1] + off[1] - size * 0.9
        return (f'<text x="{x:.2f}" y="{-y:.2f}" font-size="{size}" font-family="Noto Sans CJK SC, sans-serif" '
                f'font-weight="bold" text-anchor="{anchor}" fill="#2b2d42" stroke="#ffffff" stroke-width="0.12" '
                f'paint-order="stroke">{s}</text>')


def write_map(level, params, placement=None, png=False, seed=1):
    os.makedirs(MAP_DIR, exist_ok=True)
    mb = MapBuilder(level, params, placement, seed)
    path = os.path.join(MAP_DIR, f"level_{level:02d}.svg")
    with open(path, "w") as f:
        f.write(mb.svg())
    if png:
        import subprocess
        out = path[:-4] + ".png"
        subprocess.run(["rsvg-convert", path, "-o", out], check=True)
        return out
    return path

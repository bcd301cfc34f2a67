#!/usr/bin/env python3
"""Writes the traffic art: car models, the truck, the two train looks (assets/art/cars/) and the
crossing props: cross streets, zebra stripes, stop lines, signals, tracks, barriers, bridges
(assets/art/crossings/). 100 art pixels per world unit; vehicles face up. Run from the repository root."""

import json
import os

INK = "#2B2D42"
GLASS = "#2E3A59"
SHINE = "#6F86B8"
HEAD = "#FFF7D1"
TAIL = "#FF5A5F"
ASPHALT = "#565C6B"
KERB = "#E8E4D8"
KERB_EDGE = "#C9C3B3"
PAVEMENT = "#D7D2C4"
WHITE = "#FFFFFF"

CARS = os.path.join("assets", "art", "cars")
PROPS = os.path.join("assets", "art", "crossings")


def svg(w, h, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"  <!-- {note} -->\n{body}</svg>\n")


def body_gradient(light="#FFFFFF", dark="#D9DCE6", ident="body"):
    return (f'  <defs><linearGradient id="{ident}" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{dark}"/><stop offset="0.35" stop-color="{light}"/>'
            f'<stop offset="0.65" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/>'
            f"</linearGradient></defs>\n")


def rect(x, y, w, h, rx, fill, stroke=INK, sw=3.0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s}{extra}/>\n'


def lights(w, h, inset=10):
    lw = w * 0.2
    out = rect(inset + 6, 10, lw, 9, 4.5, HEAD, sw=2.5)
    out += rect(w - inset - 6 - lw, 10, lw, 9, 4.5, HEAD, sw=2.5)
    out += rect(inset + 8, h - 19, lw * 0.9, 8, 4, TAIL, sw=2.5)
    out += rect(w - inset - 8 - lw * 0.9, h - 19, lw * 0.9, 8, 4, TAIL, sw=2.5)
    return out


def windscreen(w, top, depth, inset):
    l, r = inset + 10, w - inset - 10
    mid = w / 2
    return (f'  <path d="M{l} {top + depth * 0.3} Q{mid} {top - depth * 0.35} {r} {top + depth * 0.3} '
            f'L{r - 4} {top + depth} Q{mid} {top + depth * 0.75} {l + 4} {top + depth} Z" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n'
            f'  <path d="M{l + 8} {top + depth * 0.25} Q{mid - 12} {top} {mid + 2} {top}" fill="none" '
            f'stroke="{SHINE}" stroke-width="4" stroke-linecap="round"/>\n')


def rear_window(w, bottom, depth, inset):
    l, r = inset + 12, w - inset - 12
    mid = w / 2
    return (f'  <path d="M{l} {bottom - depth} Q{mid} {bottom - depth * 0.6} {r} {bottom - depth} '
            f'L{r + 3} {bottom} Q{mid} {bottom + depth * 0.5} {l - 3} {bottom} Z" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>\n')


def mirrors(w, y):
    return rect(1, y, 14, 10, 5, "#E6E8EF", sw=3) + rect(w - 15, y, 14, 10, 5, "#E6E8EF", sw=3)


def car(w, h, cabin, roof_fill="#F0F1F6", extra="", note="", rx=34):
    """A car body with windscreen, roof and rear window; cabin = (top, roof length) in art px."""
    inset = 8
    top, roof = cabin
    out = body_gradient()
    out += mirrors(w, top + 6)
    out += rect(inset, 5, w - 2 * inset, h - 10, rx, "url(#body)", sw=4)
    out += lights(w, h, inset)
    out += windscreen(w, top, 26, inset)
    out += rect(inset + 15, top + 26, w - 2 * inset - 30, roof, 16, roof_fill, sw=3)
    out += rear_window(w, top + 26 + roof + 14, 12, inset)
    out += extra
    return svg(w, h, out, note)


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(text)


def vehicles():
    write(CARS, "sedan", car(110, 220, (46, 80), note="Sedan, white body: tint it. 1.1 x 2.2 units."))
    write(CARS, "hatchback", car(104, 196, (44, 86), note="Hatchback, short tail: tint it. 1.04 x 1.96.",
                                 rx=32))
    write(CARS, "coupe", car(106, 214, (62, 62),
                             extra=f'  <path d="M30 30 L76 30" stroke="{WHITE}" stroke-width="6" '
                                   f'stroke-linecap="round" opacity="0.7"/>\n',
                             note="Sports coupe with a bonnet stripe: tint it. 1.06 x 2.14."))
    write(CARS, "suv", car(116, 226, (40, 104), roof_fill="#E3E5EC",
                           extra="".join(rect(34 + 18 * i, 96, 10, 74, 5, "#C9CCD6", sw=2)
                                         for i in range(3)),
                           note="SUV with roof rails: tint it. 1.16 x 2.26."))
    write(CARS, "pickup", car(112, 232, (40, 52),
                              extra=rect(22, 148, 68, 70, 8, "#B9BDC9", sw=3)
                              + rect(30, 156, 52, 54, 6, "#9FA4B2", sw=2),
                              note="Pick-up with an open bed: tint it. 1.12 x 2.32."))
    van_extra = f'  <path d="M24 90 L88 90" stroke="#C9CCD6" stroke-width="4"/>\n'
    write(CARS, "van", car(114, 236, (30, 180), roof_fill="#F4F5F8", extra=van_extra,
                           note="Delivery van, long roof: tint it. 1.14 x 2.36.", rx=26))
    police = (rect(22, 118, 68, 14, 6, "#FF5A5F", sw=2.5) + rect(56, 118, 34, 14, 6, "#4DA3FF", sw=2.5)
              + f'  <path d="M20 150 L92 150" stroke="{INK}" stroke-width="10"/>\n')
    police_svg = car(112, 222, (46, 82), note="Police car: fixed colours, leave the sprite white. 1.12 x 2.22.",
                     extra=police)
    police_svg = police_svg.replace('stop-color="#D9DCE6"', 'stop-color="#2B3A67"').replace(
        'stop-color="#FFFFFF"', 'stop-color="#3C4F8A"')
    write(CARS, "police", police_svg)
    amb = (rect(32, 110, 48, 48, 8, WHITE, sw=2.5)
           + rect(49, 116, 14, 36, 3, "#FF5A5F", stroke=None)
           + rect(38, 127, 36, 14, 3, "#FF5A5F", stroke=None)
           + rect(24, 60, 64, 10, 5, "#FF5A5F", sw=2))
    write(CARS, "ambulance", car(116, 238, (34, 176), roof_fill="#FAFAFC", extra=amb, rx=24,
                                 note="Ambulance: fixed colours. 1.16 x 2.38."))
    # Bus: long box with roof hatches and a window band on each side.
    w, h = 122, 248
    bus = body_gradient()
    bus += mirrors(w, 26)
    bus += rect(8, 5, w - 16, h - 10, 22, "url(#body)", sw=4)
    bus += lights(w, h, 8)
    bus += rect(18, 24, w - 36, 24, 10, GLASS, sw=3)
    bus += rect(20, 56, w - 40, 170, 12, "#F2F3F7", sw=3)
    bus += "".join(rect(38, 72 + 52 * i, 46, 30, 6, "#D5D8E1", sw=2.5) for i in range(3))
    bus += rect(10, 60, 8, 160, 4, GLASS, stroke=None) + rect(w - 18, 60, 8, 160, 4, GLASS, stroke=None)
    write(CARS, "bus", svg(w, h, bus, "City bus: tint it. 1.22 x 2.48."))
    # Truck: cab in front, a tall cargo box behind.
    w, h = 122, 250
    tr = body_gradient()
    tr += body_gradient("#F4F1E8", "#CFC8B6", "box")
    tr += mirrors(w, 20)
    tr += rect(12, 4, w - 24, 74, 22, "url(#body)", sw=4)
    tr += rect(22, 12, 22, 8, 4, HEAD, sw=2.5) + rect(w - 44, 12, 22, 8, 4, HEAD, sw=2.5)
    tr += rect(20, 24, w - 40, 22, 8, GLASS, sw=3)
    tr += rect(6, 82, w - 12, h - 88, 10, "url(#box)", sw=4)
    tr += "".join(f'  <path d="M16 {100 + 26 * i} L{w - 16} {100 + 26 * i}" stroke="#BDB6A3" '
                  f'stroke-width="3"/>\n' for i in range(6))
    tr += rect(18, h - 16, 20, 8, 4, TAIL, sw=2.5) + rect(w - 38, h - 16, 20, 8, 4, TAIL, sw=2.5)
    write(CARS, "truck", svg(w, h, tr, "Truck: tinted cab, cream cargo box. 1.22 x 2.5."))
    # Trains: locomotive and one short carriage, 1.5 x 5.
    for name, main, stripe in (("train_red", "#E84855", "#FFD34D"), ("train_blue", "#3D7BD9", "#FFFFFF")):
        w, h = 150, 500
        t = (f'  <defs><linearGradient id="t" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{main}" '
             f'stop-opacity="0.8"/><stop offset="0.5" stop-color="{main}"/><stop offset="1" stop-color="{main}" '
             f'stop-opacity="0.8"/></linearGradient></defs>\n')
        t += rect(12, 6, w - 24, 250, 40, "url(#t)", sw=4)
        t += rect(30, 26, w - 60, 40, 14, GLASS, sw=3)
        t += rect(24, 10, 24, 10, 5, HEAD, sw=2.5) + rect(w - 48, 10, 24, 10, 5, HEAD, sw=2.5)
        t += rect(38, 84, w - 76, 150, 14, "#00000022", stroke=None)
        t += "".join(rect(52, 100 + 46 * i, w - 104, 26, 8, "#3A3F52", sw=2.5) for i in range(3))
        t += rect(64, 256, 22, 16, 4, "#3A3F52", sw=2.5)
        t += rect(12, 272, w - 24, 222, 24, "url(#t)", sw=4)
        t += rect(24, 286, w - 48, 194, 16, "#00000018", stroke=None)
        t += f'  <path d="M18 280 L18 486 M{w - 18} 280 L{w - 18} 486" stroke="{stripe}" stroke-width="8"/>\n'
        t += "".join(rect(46, 300 + 58 * i, w - 92, 34, 8, "#3A3F52", sw=2.5) for i in range(3))
        write(CARS, name, svg(w, h, t, "Train: locomotive (front, up) and a short carriage. 1.5 x 5 units."))


def props():
    # A cross street: asphalt, kerbs along both sides, pavement, a dashed centre line; drawn along x,
    # 1 unit long per 100 px; the middle `gap` px (the taxi's road) has no kerb or pavement.
    def street(name, length, roads, gap=460):
        """`roads`: where the taxi's road crosses, in units from the middle; no kerb or line there."""
        w, h = int(length * 100), 460
        mid = w / 2
        cuts = sorted((mid + r * 100 - gap / 2, mid + r * 100 + gap / 2) for r in roads)
        cuts = [(max(a, 0), min(b, w)) for a, b in cuts]
        spans, x0 = [], 0
        for a, b in cuts:
            spans.append((x0, a))
            x0 = b
        spans.append((x0, w))
        s = rect(0, 80, w, 300, 0, ASPHALT, stroke=None)
        for a, b in spans:
            if b > a:
                s += rect(a, 40, b - a, 40, 0, PAVEMENT, stroke=None) + rect(a, 380, b - a, 40, 0, PAVEMENT, stroke=None)
                s += rect(a, 72, b - a, 8, 0, KERB, stroke=None) + rect(a, 380, b - a, 8, 0, KERB, stroke=None)
        x = 20
        while x < w:
            if all(abs(x + 30 - (a + b) / 2) > gap / 2 + 40 for a, b in cuts):
                s += rect(x, 226, 60, 8, 4, WHITE, stroke=None)
            x += 120
        write(PROPS, name, svg(w, h, s, f"Cross street along x, {length} units, 4.6 wide (3 of asphalt); "
                                        f"open where the taxi's road crosses it."))

    # The streets and tracks the crossing templates name (see CrossingContent): a street is as long as
    # its lanes' longer side both ways; on a hairpin both legs cross it, at -g and g, slanted, so each
    # opening is as wide along the street as the road with its pavements where it lies across it.
    with open(os.path.join("content", "crossings.json")) as f:
        templates = json.load(f)["templates"]
    streets, tracks = {}, set()
    for t in templates:
        half = t["halfLength"]
        after = t.get("halfLengthAfter", half)
        if t["kind"] == "railway":
            tracks.add(round(half + after))
            continue
        length = round(2 * max(half, after))
        if "roadGaps" in t:
            g, span = t["roadGaps"][1], t["roadSpan"]
            opening = 2 * (span - g) * 460 / 300
            streets[f"street_{length}_hairpin_{round(10 * g)}_{round(10 * span)}"] = (length, [-g, g], opening)
        else:
            streets[f"street_{length}"] = (length, [0], 460)
    for name, (length, roads, opening) in sorted(streets.items()):
        street(name, length, roads, opening)
    # Where a cross street ends: it runs on under a grassy mound (its cars come out from under it), drawn
    # along x with the street coming in from the left; 2.2 deep and as wide as the street (4.6), so that
    # it covers nothing the street does not.
    w, h = 220, 460
    m = rect(4, 4, w - 8, h - 8, 50, "#7FC45C", stroke="#5E9E44", sw=6)
    m += rect(34, 30, w - 64, h - 60, 40, "#8FD16A", stroke=None)
    m += rect(74, 56, w - 118, h - 112, 32, "#9BD978", stroke=None)
    m += rect(0, 78, 26, 304, 4, "#2B2D42", stroke=None)  # the tunnel's mouth in shadow
    m += rect(18, 70, 20, 320, 6, "#C9C3B3", stroke="#8C8577", sw=3)  # its headwall
    write(PROPS, "street_end", svg(w, h, m, "A cross street's end: a grassy mound it runs under, 2.2 x 4.6, "
                                            "the street coming in from the left."))
    # Zebra stripes across a road 3 wide, 0.9 deep.
    z = "".join(rect(12 + 42 * i, 6, 24, 78, 3, WHITE, stroke=None) for i in range(7))
    write(PROPS, "zebra", svg(300, 90, z, "Zebra stripes across the taxi's road, 3 x 0.9."))
    write(PROPS, "stop_line", svg(300, 40, rect(0, 8, 300, 24, 4, WHITE, stroke=None)
                                  + "".join(f'  <path d="M{20 + 52 * i} 34 l12 -20 l12 20 Z" fill="{WHITE}"/>\n'
                                            for i in range(0)),
                                  "Stop line across the taxi's road, 3 x 0.4."))
    tri = "".join(f'  <path d="M{12 + 48 * i} 6 L{48 + 48 * i} 6 L{30 + 48 * i} 40 Z" fill="{WHITE}"/>\n'
                  for i in range(6))
    write(PROPS, "give_way", svg(300, 46, tri, "Give-way triangles across the taxi's road, 3 x 0.46."))
    sig = (rect(20, 4, 40, 112, 14, "#3A3F52", sw=4) + f'  <circle cx="40" cy="26" r="12" fill="#FF5A5F" stroke="{INK}" stroke-width="3"/>\n'
           f'  <circle cx="40" cy="60" r="12" fill="#FFC94D" stroke="{INK}" stroke-width="3"/>\n'
           f'  <circle cx="40" cy="94" r="12" fill="#3DD6A3" stroke="{INK}" stroke-width="3"/>\n')
    write(PROPS, "signal", svg(80, 120, sig, "Traffic signal seen from above, 0.8 x 1.2."))
    # Railway: track bed with sleepers and two rails, along x.
    def track(name, length):
        w, h = int(length * 100), 240
        s = rect(0, 20, w, 200, 0, "#8C8577", stroke=None)
        s += "".join(rect(10 + 50 * i, 40, 26, 160, 3, "#6B4F3A", stroke=None) for i in range(w // 50))
        s += rect(0, 66, w, 12, 0, "#C9CED8", stroke="#7B8190", sw=2)
        s += rect(0, 162, w, 12, 0, "#C9CED8", stroke="#7B8190", sw=2)
        write(PROPS, name, svg(w, h, s, f"Railway track along x, {length} units, bed 2 wide."))

    for length in sorted(tracks):
        track(f"track_{length}", length)
    # Level-crossing barrier arm (striped), 1.8 long, and a warning light pair.
    arm = rect(4, 8, 172, 20, 10, WHITE, sw=3) + "".join(
        rect(20 + 40 * i, 10, 20, 16, 0, "#FF5A5F", stroke=None) for i in range(4)) + \
        f'  <circle cx="14" cy="18" r="12" fill="#3A3F52" stroke="{INK}" stroke-width="3"/>\n'
    write(PROPS, "barrier", svg(180, 36, arm, "Barrier arm, pivot at the left end, 1.8 x 0.36."))
    lamp = (rect(4, 14, 92, 32, 16, "#3A3F52", sw=3)
            + f'  <circle cx="26" cy="30" r="13" fill="#FF5A5F" stroke="{INK}" stroke-width="3"/>\n'
            f'  <circle cx="74" cy="30" r="13" fill="#FF5A5F" stroke="{INK}" stroke-width="3"/>\n')
    write(PROPS, "warning_lights", svg(100, 60, lamp, "Railway warning lights, 1 x 0.6."))
    # Flyover: a bridge deck along x with parapets, drawn above the taxi's road.
    def bridge(name, length):
        w, h = int(length * 100), 420
        s = (f'  <defs><filter id="soft" x="-10%" y="-30%" width="120%" height="160%"><feGaussianBlur stdDeviation="7"/></filter></defs>\n'
             + rect(10, 40, w - 20, 360, 0, "#000000", stroke=None, extra=' fill-opacity="0.35" filter="url(#soft)"')
             + rect(0, 30, w, 360, 0, "#6A7080", stroke=None)
             + rect(0, 30, w, 28, 6, KERB, stroke=KERB_EDGE, sw=3)
             + rect(0, 362, w, 28, 6, KERB, stroke=KERB_EDGE, sw=3))
        x = 20
        while x < w:
            s += rect(x, 206, 60, 8, 4, WHITE, stroke=None)
            x += 120
        write(PROPS, name, svg(w, h, s, f"Flyover deck along x, {length} units, 4.2 wide, with its shadow."))

    bridge("bridge_12", 12)


if __name__ == "__main__":
    vehicles()
    props()

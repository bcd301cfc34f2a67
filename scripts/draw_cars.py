#!/usr/bin/env python3
"""Draws the garage's cars as SVG under assets/art/cars/.

Every car gets three files: <name>.svg (lights off), <name>_lit.svg (head and tail lights on, with
their glow) and <name>_shadow.svg (its soft shadow, 40 art px wider and longer than the car). VIP cars
also get <name>_deco.svg, the extra decoration the taxi wears. Cars face up, 100 art px per world
unit, in the palette and outline rules of docs/art-style.md.

Usage: scripts/draw_cars.py [OUTPUT_DIR]   (default assets/art/cars)
"""

import os
import sys

INK = "#2B2D42"
GLASS = "#2E3A59"
SHINE = "#6F86B8"
HEAD = "#FFF7D1"
TAIL = "#FF5A5F"


def shade(hex_colour, factor):
    """The colour darkened (factor < 1) or lightened (factor > 1)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor < 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


class Car:
    """One car drawing: a body with its parts, built up as SVG elements."""

    def __init__(self, name, w, h, colour, rx=32):
        self.name, self.w, self.h, self.colour, self.rx = name, w, h, colour, rx
        self.under = []   # drawn before the body (mirrors, wheels sticking out)
        self.parts = []   # drawn over the body
        self.heads = []   # (x, y, w, h) of the head lights
        self.tails = []   # (x, y, w, h) of the tail lights
        self.body_path = None
        self.deco = None

    # Body and standard parts -----------------------------------------------------------------
    def body(self, inset=9, top=4, bottom=4, path=None):
        self.bx, self.by = inset, top
        self.bw, self.bh = self.w - 2 * inset, self.h - top - bottom
        self.body_path = path
        return self

    def mirrors(self, y, colour=None):
        c = colour or shade(self.colour, 0.85)
        self.under.append(f'<rect x="{self.bx - 7}" y="{y}" width="14" height="10" rx="5" fill="{c}" '
                          f'stroke="{INK}" stroke-width="3"/>')
        self.under.append(f'<rect x="{self.bx + self.bw - 7}" y="{y}" width="14" height="10" rx="5" '
                          f'fill="{c}" stroke="{INK}" stroke-width="3"/>')
        return self

    def wheels(self, ys, out=5, length=34, width=14):
        for y in ys:
            for x in (self.bx - out, self.bx + self.bw + out - width):
                self.under.append(f'<rect x="{x}" y="{y}" width="{width}" height="{length}" rx="6" '
                                  f'fill="{INK}"/>')
        return self

    def lights(self, head_y=None, tail_y=None, lw=20, lh=9, inset=9):
        head_y = self.by + 6 if head_y is None else head_y
        tail_y = self.by + self.bh - 6 - lh if tail_y is None else tail_y
        left = self.bx + inset
        right = self.bx + self.bw - inset - lw
        self.heads += [(left, head_y, lw, lh), (right, head_y, lw, lh)]
        self.tails += [(left, tail_y, lw - 2, lh - 1), (right + 2, tail_y, lw - 2, lh - 1)]
        return self

    def windscreen(self, y, depth=20, inset=13, curve=18):
        x0, x1 = self.bx + inset, self.bx + self.bw - inset
        mid = (x0 + x1) / 2
        self.parts.append(
            f'<path d="M{x0} {y} Q{mid} {y - curve} {x1} {y} L{x1 - 4} {y + depth} Q{mid} {y + depth - 10} '
            f'{x0 + 4} {y + depth} Z" fill="{GLASS}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        self.parts.append(f'<path d="M{x0 + 8} {y - 4} Q{x0 + 22} {y - curve + 4} {mid} {y - curve + 6}" '
                          f'fill="none" stroke="{SHINE}" stroke-width="4" stroke-linecap="round"/>')
        return self

    def rear_window(self, y, depth=16, inset=13):
        x0, x1 = self.bx + inset, self.bx + self.bw - inset
        mid = (x0 + x1) / 2
        self.parts.append(
            f'<path d="M{x0 + 4} {y} Q{mid} {y + 10} {x1 - 4} {y} L{x1} {y + depth} Q{mid} {y + depth + 12} '
            f'{x0} {y + depth} Z" fill="{GLASS}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        return self

    def roof(self, y, h, inset=15, colour=None, rx=14):
        c = colour or shade(self.colour, 1.25)
        self.parts.append(f'<rect x="{self.bx + inset}" y="{y}" width="{self.bw - 2 * inset}" height="{h}" '
                          f'rx="{rx}" fill="{c}" stroke="{INK}" stroke-width="3"/>')
        return self

    def side_windows(self, y, h, inset=6, count=1):
        gap = 6
        seg = (h - gap * (count - 1)) / count
        for i in range(count):
            yy = y + i * (seg + gap)
            for x in (self.bx + inset, self.bx + self.bw - inset - 7):
                self.parts.append(f'<rect x="{x}" y="{yy:.1f}" width="7" height="{seg:.1f}" rx="3" '
                                  f'fill="{GLASS}"/>')
        return self

    def crease(self, y):
        x0, x1 = self.bx + 21, self.bx + self.bw - 21
        self.parts.append(f'<path d="M{x0} {y} Q{(x0 + x1) / 2} {y - 8} {x1} {y}" fill="none" '
                          f'stroke="{shade(self.colour, 0.8)}" stroke-width="4" stroke-linecap="round"/>')
        return self

    def raw(self, svg):
        self.parts.append(svg)
        return self

    def stripes(self, colour, width=10, gap=8):
        mid = self.w / 2
        for x in (mid - gap / 2 - width, mid + gap / 2):
            self.parts.insert(0, f'<rect x="{x}" y="{self.by + 2}" width="{width}" height="{self.bh - 4}" '
                                 f'fill="{colour}"/>')
        return self

    def checkers(self, y0, count, colour=INK, size=7):
        cells = []
        for i in range(count):
            yy = y0 + i * size * 2
            cells.append(f'<rect x="{self.bx + 2}" y="{yy}" width="{size}" height="{size}"/>')
            cells.append(f'<rect x="{self.bx + self.bw - 2 - size}" y="{yy}" width="{size}" height="{size}"/>')
        self.parts.append(f'<g fill="{colour}">' + "".join(cells) + "</g>")
        return self

    def sign(self, y, text_colour=INK, fill="#FFFFFF", w=40, h=22):
        x = self.w / 2 - w / 2
        self.parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="7" fill="{fill}" '
                          f'stroke="{INK}" stroke-width="3"/>')
        for i in range(3):
            self.parts.append(f'<rect x="{x + 6 + i * 11}" y="{y + 7}" width="7" height="8" rx="2" '
                              f'fill="{text_colour}"/>')
        return self

    # Output ------------------------------------------------------------------------------------
    def _body_svg(self):
        grad = (f'<linearGradient id="body" x1="0" y1="0" x2="1" y2="0">'
                f'<stop offset="0" stop-color="{shade(self.colour, 0.86)}"/>'
                f'<stop offset="0.35" stop-color="{self.colour}"/>'
                f'<stop offset="0.65" stop-color="{self.colour}"/>'
                f'<stop offset="1" stop-color="{shade(self.colour, 0.86)}"/></linearGradient>')
        if self.body_path:
            shape = (f'<path d="{self.body_path}" fill="url(#body)" stroke="{INK}" stroke-width="4" '
                     f'stroke-linejoin="round"/>')
        else:
            shape = (f'<rect x="{self.bx}" y="{self.by}" width="{self.bw}" height="{self.bh}" rx="{self.rx}" '
                     f'fill="url(#body)" stroke="{INK}" stroke-width="4"/>')
        return grad, shape

    def _lamps(self, lit):
        out = []
        for (x, y, w, h) in self.heads:
            fill = "#FFFFFF" if lit else HEAD
            out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h / 2}" fill="{fill}" '
                       f'stroke="{INK}" stroke-width="2.5"/>')
        for (x, y, w, h) in self.tails:
            fill = "#FF2E4D" if lit else TAIL
            out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h / 2}" fill="{fill}" '
                       f'stroke="{INK}" stroke-width="2.5"/>')
        return out

    def _glow(self):
        out = []
        for (x, y, w, h) in self.heads:
            out.append(f'<ellipse cx="{x + w / 2}" cy="{y + h / 2}" rx="{w * 0.9}" ry="{h * 1.6}" '
                       f'fill="url(#head)"/>')
        for (x, y, w, h) in self.tails:
            out.append(f'<ellipse cx="{x + w / 2}" cy="{y + h / 2}" rx="{w * 0.9}" ry="{h * 1.6}" '
                       f'fill="url(#tail)"/>')
        return out

    def svg(self, lit):
        grad, shape = self._body_svg()
        defs = grad
        if lit:
            defs += ('<radialGradient id="head"><stop offset="0" stop-color="#FFFBE0" stop-opacity="0.95"/>'
                     '<stop offset="1" stop-color="#FFF7D1" stop-opacity="0"/></radialGradient>'
                     '<radialGradient id="tail"><stop offset="0" stop-color="#FF5A5F" stop-opacity="0.9"/>'
                     '<stop offset="1" stop-color="#FF5A5F" stop-opacity="0"/></radialGradient>')
        body = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">',
                f'<!-- {self.name}, nose up{", lights on" if lit else ""}. -->',
                f'<defs>{defs}</defs>']
        body += self.under + [shape] + self.parts + self._lamps(lit)
        if lit:
            body += self._glow()
        body.append("</svg>")
        return "\n".join(body) + "\n"

    def shadow_svg(self):
        w, h = self.w + 40, self.h + 40
        if self.body_path:
            shape = (f'<path transform="translate(20 20)" d="{self.body_path}" fill="#000000" '
                     f'fill-opacity="0.42" filter="url(#soft)"/>')
        else:
            shape = (f'<rect x="{self.bx + 20}" y="{self.by + 20}" width="{self.bw}" height="{self.bh}" '
                     f'rx="{self.rx + 2}" fill="#000000" fill-opacity="0.42" filter="url(#soft)"/>')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                f'<!-- Soft shadow of {self.name}, centred like the car. -->\n'
                '<defs><filter id="soft" x="-30%" y="-30%" width="160%" height="160%">'
                '<feGaussianBlur stdDeviation="7"/></filter></defs>\n'
                f'{shape}\n</svg>\n')


def standard(name, w, h, colour, rx=32, screen=None, rear=None, roof=None):
    """A plain saloon layout: mirrors, lights, windscreen, roof and rear window at given heights."""
    c = Car(name, w, h, colour, rx).body()
    screen = screen if screen is not None else int(h * 0.3)
    rear = rear if rear is not None else int(h * 0.74)
    c.mirrors(screen + 4).lights().crease(c.by + 14)
    c.windscreen(screen)
    roof_top = screen + 20
    c.roof(roof_top, rear - roof_top, colour=roof)
    c.rear_window(rear)
    return c


def cars():
    out = {}

    # Normal cars 0 to 17 -----------------------------------------------------------------------
    c = standard("Classic yellow cab", 110, 220, "#FFD34D", screen=66, rear=162)
    c.sign(112).checkers(100, 4)
    out["normal_00"] = c

    c = standard("Checker cab", 116, 236, "#FFC93C", rx=26, screen=70, rear=172)
    c.raw('<g fill="#2B2D42">' + "".join(
        f'<rect x="{13 + i * 9}" y="{126 if i % 2 else 133}" width="9" height="7"/>' for i in range(10)) + "</g>")
    c.sign(98, fill="#FFF3C4")
    out["normal_01"] = c

    c = Car("London cab", 112, 228, "#30343F", rx=40).body()
    c.mirrors(74, "#4A4F5E").lights(lw=18).crease(20)
    c.windscreen(70, depth=22)
    c.roof(92, 82, colour="#3C4150", rx=20)
    c.rear_window(174, depth=14)
    c.raw('<rect x="38" y="118" width="36" height="18" rx="6" fill="#FFB02E" stroke="#2B2D42" stroke-width="3"/>'
          '<text x="56" y="132" font-family="Noto Sans CJK SC" font-weight="bold" font-size="12" '
          'text-anchor="middle" fill="#2B2D42">TAXI</text>')
    c.raw('<path d="M16 40 Q56 28 96 40" fill="none" stroke="#6B7080" stroke-width="3"/>')
    out["normal_02"] = c

    c = Car("Tuk-tuk", 96, 186, "#3DD6A3", rx=30)
    c.body(inset=10, path="M48 4 Q74 4 78 40 L84 150 Q86 182 48 182 Q10 182 12 150 L18 40 Q22 4 48 4 Z")
    c.bx, c.by, c.bw, c.bh = 12, 4, 72, 178
    c.under.append(f'<rect x="41" y="0" width="14" height="14" rx="5" fill="{INK}"/>')
    c.wheels([136], out=4, length=30)
    c.heads = [(40, 8, 16, 9)]
    c.tails = [(20, 170, 14, 7), (62, 170, 14, 7)]
    c.raw('<path d="M26 50 Q48 38 70 50 L68 66 Q48 58 28 66 Z" fill="#2E3A59" stroke="#2B2D42" '
          'stroke-width="3" stroke-linejoin="round"/>')
    c.raw('<rect x="18" y="66" width="60" height="104" rx="16" fill="#FFD34D" stroke="#2B2D42" stroke-width="3"/>')
    c.raw('<g stroke="#F2A516" stroke-width="4">' + "".join(
        f'<line x1="22" y1="{84 + i * 18}" x2="74" y2="{84 + i * 18}"/>' for i in range(5)) + "</g>")
    out["normal_03"] = c

    c = standard("Mini", 104, 184, "#FF6B6B", rx=34, screen=56, rear=134, roof="#FFFFFF")
    c.raw('<rect x="44" y="6" width="16" height="44" fill="#FFFFFF" opacity="0.9"/>')
    out["normal_04"] = c

    c = standard("Station wagon", 112, 240, "#3DB06A", rx=28, screen=70, rear=204)
    c.raw('<g stroke="#2B2D42" stroke-width="3">' + "".join(
        f'<line x1="34" y1="{110 + i * 22}" x2="78" y2="{110 + i * 22}"/>' for i in range(4)) + "</g>")
    out["normal_05"] = c

    c = Car("Minivan", 116, 236, "#FFFFFF", rx=30).body()
    c.mirrors(48).lights().crease(16)
    c.windscreen(40, depth=22)
    c.roof(62, 150, inset=12, colour="#F1F3F8", rx=18)
    c.side_windows(66, 140, count=3)
    c.raw('<rect x="52" y="64" width="12" height="146" fill="#4DA3FF"/>')
    c.rear_window(212, depth=10)
    out["normal_06"] = c

    c = Car("Pickup", 112, 236, "#FF9F43", rx=26).body()
    c.mirrors(72).lights().crease(18)
    c.windscreen(66)
    c.roof(86, 40, colour="#FFB870")
    c.raw('<rect x="20" y="134" width="72" height="88" rx="8" fill="#C96F1E" stroke="#2B2D42" stroke-width="3"/>'
          '<g stroke="#A85A14" stroke-width="4">' + "".join(
              f'<line x1="24" y1="{148 + i * 16}" x2="88" y2="{148 + i * 16}"/>' for i in range(5)) + "</g>")
    out["normal_07"] = c

    c = Car("Bubble beetle", 110, 206, "#4FC3C9", rx=50)
    c.body(path="M55 4 Q101 4 101 70 L101 150 Q101 202 55 202 Q9 202 9 150 L9 70 Q9 4 55 4 Z")
    c.bx, c.by, c.bw, c.bh = 9, 4, 92, 198
    c.under += [f'<circle cx="14" cy="58" r="16" fill="{shade("#4FC3C9", 0.8)}" stroke="{INK}" stroke-width="3"/>',
                f'<circle cx="96" cy="58" r="16" fill="{shade("#4FC3C9", 0.8)}" stroke="{INK}" stroke-width="3"/>',
                f'<circle cx="14" cy="160" r="16" fill="{shade("#4FC3C9", 0.8)}" stroke="{INK}" stroke-width="3"/>',
                f'<circle cx="96" cy="160" r="16" fill="{shade("#4FC3C9", 0.8)}" stroke="{INK}" stroke-width="3"/>']
    c.heads = [(16, 30, 16, 16), (78, 30, 16, 16)]
    c.tails = [(22, 186, 14, 8), (74, 186, 14, 8)]
    c.windscreen(70, depth=18, inset=18)
    c.raw('<path d="M24 92 Q55 80 86 92 L86 146 Q55 160 24 146 Z" fill="#7AD7DB" stroke="#2B2D42" stroke-width="3"/>')
    c.rear_window(150, depth=12, inset=20)
    out["normal_08"] = c

    c = standard("Eco hybrid cab", 110, 220, "#8EE07A", screen=64, rear=160)
    c.raw('<path d="M55 104 Q76 112 70 136 Q48 138 44 120 Q44 108 55 104 Z" fill="#1F9E5F" stroke="#2B2D42" '
          'stroke-width="3"/><path d="M48 130 Q56 118 66 112" fill="none" stroke="#E8FFE0" stroke-width="3"/>')
    out["normal_09"] = c

    c = Car("Convertible", 110, 222, "#FF8FB1", rx=34).body()
    c.mirrors(76).lights().crease(18)
    c.windscreen(70, depth=10)
    c.raw('<rect x="20" y="86" width="70" height="88" rx="16" fill="#7A3B52" stroke="#2B2D42" stroke-width="3"/>'
          '<rect x="26" y="96" width="26" height="30" rx="8" fill="#F6E3D0" stroke="#2B2D42" stroke-width="2.5"/>'
          '<rect x="58" y="96" width="26" height="30" rx="8" fill="#F6E3D0" stroke="#2B2D42" stroke-width="2.5"/>'
          '<rect x="26" y="136" width="58" height="28" rx="8" fill="#F6E3D0" stroke="#2B2D42" stroke-width="2.5"/>'
          '<circle cx="39" cy="84" r="10" fill="none" stroke="#2B2D42" stroke-width="3"/>')
    out["normal_10"] = c

    c = Car("Jeep", 116, 214, "#7D8F4E", rx=16).body()
    c.wheels([32, 150], out=6, length=36, width=16)
    c.mirrors(60).lights(lw=16, lh=12)
    c.raw('<g stroke="#5B6A35" stroke-width="3">' + "".join(
        f'<line x1="{36 + i * 8}" y1="12" x2="{36 + i * 8}" y2="30"/>' for i in range(6)) + "</g>")
    c.windscreen(56, depth=12, curve=4)
    c.roof(72, 110, inset=12, colour="#5E6B3A", rx=8)
    c.raw('<circle cx="58" cy="204" r="16" fill="#2B2D42"/><circle cx="58" cy="204" r="7" fill="#7D8F4E"/>')
    out["normal_11"] = c

    c = Car("Vintage roadster", 112, 240, "#9E2A3A", rx=24)
    c.body(path="M40 4 L72 4 Q80 4 80 20 L80 80 Q104 84 104 120 L104 204 Q104 236 56 236 Q8 236 8 204 "
                "L8 120 Q8 84 32 80 L32 20 Q32 4 40 4 Z")
    c.bx, c.by, c.bw, c.bh = 8, 4, 96, 232
    c.under += [f'<rect x="0" y="30" width="30" height="46" rx="14" fill="#2B2D42"/>',
                f'<rect x="82" y="30" width="30" height="46" rx="14" fill="#2B2D42"/>']
    c.heads = [(16, 40, 14, 14), (82, 40, 14, 14)]
    c.tails = [(20, 222, 14, 7), (78, 222, 14, 7)]
    c.raw('<g stroke="#C9C3B3" stroke-width="3">' + "".join(
        f'<line x1="{40 + i * 8}" y1="8" x2="{40 + i * 8}" y2="20"/>' for i in range(5)) + "</g>")
    c.windscreen(96, depth=10, inset=22)
    c.roof(112, 86, inset=18, colour="#E8DCC2", rx=16)
    out["normal_12"] = c

    c = standard("Hot hatch", 108, 196, "#4DA3FF", rx=30, screen=60, rear=146)
    c.stripes("#FFFFFF")
    out["normal_13"] = c

    c = Car("Ice cream van", 118, 244, "#FFF1F6", rx=24).body()
    c.mirrors(44).lights().crease(16)
    c.windscreen(36, depth=20)
    c.roof(58, 176, inset=10, colour="#FFD3E2", rx=16)
    c.raw('<path d="M38 120 L58 180 L78 120 Z" fill="#E0A060" stroke="#2B2D42" stroke-width="3"/>'
          '<circle cx="48" cy="112" r="14" fill="#FF8FB1" stroke="#2B2D42" stroke-width="3"/>'
          '<circle cx="68" cy="112" r="14" fill="#B6F2D0" stroke="#2B2D42" stroke-width="3"/>'
          '<circle cx="58" cy="98" r="14" fill="#FFF7D1" stroke="#2B2D42" stroke-width="3"/>')
    out["normal_14"] = c

    c = Car("Yellow SUV cab", 118, 232, "#FFC21A", rx=24).body()
    c.wheels([36, 160], out=5, length=36, width=14)
    c.mirrors(66).lights(lw=22, lh=10).crease(18)
    c.windscreen(60, depth=18)
    c.roof(80, 112, inset=12, colour="#2B2D42", rx=12)
    c.raw('<g stroke="#6F86B8" stroke-width="4">' + "".join(
        f'<line x1="26" y1="{92 + i * 24}" x2="92" y2="{92 + i * 24}"/>' for i in range(4)) + "</g>")
    c.sign(124, fill="#FFC21A")
    c.rear_window(196, depth=12)
    out["normal_15"] = c

    c = Car("Bubble car", 96, 158, "#9B7BFF", rx=46)
    c.body(path="M48 4 Q92 4 92 60 L92 110 Q92 154 48 154 Q4 154 4 110 L4 60 Q4 4 48 4 Z")
    c.bx, c.by, c.bw, c.bh = 4, 4, 88, 150
    c.heads = [(16, 18, 16, 9), (64, 18, 16, 9)]
    c.tails = [(18, 142, 14, 7), (64, 142, 14, 7)]
    c.raw('<path d="M14 40 Q48 16 82 40 L82 112 Q48 132 14 112 Z" fill="#2E3A59" stroke="#2B2D42" stroke-width="3"/>'
          '<path d="M24 42 Q40 30 56 30" fill="none" stroke="#6F86B8" stroke-width="5" stroke-linecap="round"/>'
          '<rect x="32" y="64" width="32" height="40" rx="12" fill="#C9B8FF" stroke="#2B2D42" stroke-width="2.5"/>')
    out["normal_16"] = c

    c = Car("Electric pod", 108, 196, "#F4F7FB", rx=44).body()
    c.lights(lw=30, lh=7, inset=12)
    c.raw('<path d="M18 46 Q54 20 90 46 L90 150 Q54 172 18 150 Z" fill="#2E3A59" stroke="#2B2D42" stroke-width="3"/>'
          '<path d="M28 48 Q44 36 62 34" fill="none" stroke="#6F86B8" stroke-width="4" stroke-linecap="round"/>'
          '<rect x="14" y="88" width="80" height="10" rx="5" fill="#3FD0E8"/>'
          '<path d="M58 104 L48 124 L58 124 L50 144" fill="none" stroke="#3FD0E8" stroke-width="5" '
          'stroke-linejoin="round" stroke-linecap="round"/>')
    out["normal_17"] = c

    # Video cars 0 to 5 ---------------------------------------------------------------------------
    c = Car("Sports car", 116, 228, "#E8283C", rx=40)
    c.body(path="M36 6 Q58 0 80 6 Q108 20 110 70 L110 180 Q108 222 58 224 Q8 222 6 180 L6 70 Q8 20 36 6 Z")
    c.bx, c.by, c.bw, c.bh = 6, 4, 104, 220
    c.stripes("#FFFFFF", width=9, gap=10)
    c.heads = [(18, 22, 22, 8), (76, 22, 22, 8)]
    c.tails = [(16, 208, 24, 7), (76, 208, 24, 7)]
    c.windscreen(84, depth=24, inset=18)
    c.roof(108, 48, inset=22, colour="#2E3A59")
    c.rear_window(156, depth=10, inset=20)
    c.raw('<path d="M14 196 L102 196 L98 210 L18 210 Z" fill="#2B2D42"/>')
    out["video_00"] = c

    c = Car("Stretch limousine", 110, 300, "#1F2230", rx=30).body()
    c.mirrors(64, "#3A3E50").lights().crease(18)
    c.windscreen(58)
    c.roof(78, 186, colour="#2A2E40", rx=16)
    c.side_windows(84, 172, count=4)
    c.raw('<rect x="30" y="140" width="50" height="60" rx="10" fill="#C9A227" opacity="0.35"/>'
          '<circle cx="55" cy="24" r="7" fill="#C9C3B3" stroke="#2B2D42" stroke-width="2.5"/>')
    c.rear_window(264, depth=14)
    out["video_01"] = c

    c = standard("Muscle car", 114, 232, "#FF8A1F", rx=22, screen=86, rear=176, roof="#2B2D42")
    c.stripes("#2B2D42", width=12, gap=10)
    c.raw('<rect x="40" y="30" width="34" height="26" rx="6" fill="#2B2D42" stroke="#2B2D42" stroke-width="3"/>'
          '<rect x="46" y="36" width="22" height="14" rx="4" fill="#6B7080"/>')
    out["video_02"] = c

    c = Car("Fire engine", 120, 262, "#E03A2E", rx=18).body()
    c.mirrors(36, "#B02A22").lights(lw=18)
    c.windscreen(28, depth=16, curve=6)
    c.roof(46, 34, inset=10, colour="#FFFFFF", rx=8)
    c.raw('<rect x="26" y="88" width="68" height="162" rx="6" fill="#B02A22" stroke="#2B2D42" stroke-width="3"/>'
          '<rect x="40" y="84" width="10" height="172" fill="#C9C3B3" stroke="#2B2D42" stroke-width="2"/>'
          '<rect x="70" y="84" width="10" height="172" fill="#C9C3B3" stroke="#2B2D42" stroke-width="2"/>'
          '<g fill="#C9C3B3" stroke="#2B2D42" stroke-width="2">' + "".join(
              f'<rect x="50" y="{92 + i * 20}" width="20" height="6"/>' for i in range(8)) + "</g>"
          '<rect x="30" y="58" width="18" height="12" rx="4" fill="#4DA3FF" stroke="#2B2D42" stroke-width="2.5"/>'
          '<rect x="72" y="58" width="18" height="12" rx="4" fill="#4DA3FF" stroke="#2B2D42" stroke-width="2.5"/>')
    out["video_03"] = c

    c = standard("Rally car", 110, 214, "#F4F7FB", rx=28, screen=68, rear=160, roof="#4DA3FF")
    c.raw('<path d="M9 100 L101 60 L101 86 L9 126 Z" fill="#FF6B6B"/>'
          '<circle cx="55" cy="124" r="17" fill="#FFFFFF" stroke="#2B2D42" stroke-width="3"/>'
          '<text x="55" y="131" font-family="Noto Sans CJK SC" font-weight="bold" font-size="20" '
          'text-anchor="middle" fill="#2B2D42">7</text>'
          '<g fill="#FFF7D1" stroke="#2B2D42" stroke-width="2.5">'
          '<circle cx="34" cy="18" r="7"/><circle cx="55" cy="15" r="7"/><circle cx="76" cy="18" r="7"/></g>')
    out["video_04"] = c

    c = Car("Hot rod", 110, 240, "#3A2E8C", rx=20)
    c.body(path="M44 4 L66 4 Q74 4 74 16 L76 120 Q104 126 104 160 L104 214 Q104 236 55 236 Q6 236 6 214 "
                "L6 160 Q6 126 34 120 L36 16 Q36 4 44 4 Z")
    c.bx, c.by, c.bw, c.bh = 6, 4, 98, 232
    c.under += ['<rect x="6" y="18" width="24" height="40" rx="10" fill="#2B2D42"/>',
                '<rect x="80" y="18" width="24" height="40" rx="10" fill="#2B2D42"/>',
                '<rect x="0" y="176" width="26" height="50" rx="12" fill="#2B2D42"/>',
                '<rect x="84" y="176" width="26" height="50" rx="12" fill="#2B2D42"/>']
    c.heads = [(40, 8, 12, 8), (58, 8, 12, 8)]
    c.tails = [(24, 224, 16, 7), (70, 224, 16, 7)]
    c.raw('<path d="M40 30 Q55 40 70 30 L70 100 Q55 110 40 100 Z" fill="#FF9F43"/>'
          '<path d="M40 60 L48 48 L55 62 L62 48 L70 60" fill="none" stroke="#FFD34D" stroke-width="4"/>'
          '<g fill="#C9C3B3" stroke="#2B2D42" stroke-width="2">'
          '<rect x="44" y="78" width="8" height="26" rx="3"/><rect x="58" y="78" width="8" height="26" rx="3"/></g>')
    c.windscreen(138, depth=12, inset=18)
    c.roof(154, 50, inset=18, colour="#2B2D42")
    out["video_05"] = c

    # VIP cars 0 to 2 -------------------------------------------------------------------------------
    c = Car("Golden limousine", 114, 256, "#E2B33C", rx=34).body()
    c.mirrors(66, "#B98A1E").lights().crease(18)
    c.windscreen(60)
    c.roof(80, 140, colour="#FFF3C4", rx=18)
    c.side_windows(86, 128, count=3)
    c.raw('<path d="M38 130 L44 112 L52 124 L57 106 L62 124 L70 112 L76 130 Z" fill="#FFD34D" stroke="#2B2D42" '
          'stroke-width="3" stroke-linejoin="round"/>')
    c.rear_window(220, depth=14)
    c.deco = ('<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150" viewBox="0 0 150 150">\n'
              '<!-- Golden sparkles around the golden limousine. -->\n'
              '<g fill="#FFE27A" stroke="#B98A1E" stroke-width="2">'
              + "".join(f'<path transform="translate({x} {y}) scale({s})" '
                        'd="M0 -12 L3 -3 L12 0 L3 3 L0 12 L-3 3 L-12 0 L-3 -3 Z"/>'
                        for x, y, s in ((20, 20, 1.2), (130, 34, 0.9), (22, 118, 0.8), (128, 128, 1.1),
                                        (75, 10, 0.7)))
              + '</g>\n</svg>\n')
    out["vip_00"] = c

    c = Car("Neon hyper car", 116, 232, "#6B2BD9", rx=44)
    c.body(path="M58 2 Q90 6 104 40 L112 170 Q112 226 58 230 Q4 226 4 170 L12 40 Q26 6 58 2 Z")
    c.bx, c.by, c.bw, c.bh = 4, 2, 108, 228
    c.heads = [(20, 30, 24, 6), (72, 30, 24, 6)]
    c.tails = [(14, 216, 88, 6)]
    c.raw('<path d="M24 80 Q58 58 92 80 L88 160 Q58 176 28 160 Z" fill="#1A1240" stroke="#2B2D42" stroke-width="3"/>'
          '<path d="M34 82 Q48 72 64 70" fill="none" stroke="#9A7BFF" stroke-width="4" stroke-linecap="round"/>'
          '<path d="M12 60 L30 200 M104 60 L86 200" stroke="#35F2FF" stroke-width="4" stroke-linecap="round"/>'
          '<path d="M58 20 L58 60" stroke="#35F2FF" stroke-width="4" stroke-linecap="round"/>')
    c.deco = ('<svg xmlns="http://www.w3.org/2000/svg" width="110" height="110" viewBox="0 0 110 110">\n'
              '<!-- Neon jets behind the hyper car (no exhaust smoke). -->\n'
              '<defs><linearGradient id="jet" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0" stop-color="#35F2FF"/><stop offset="1" stop-color="#9A7BFF" stop-opacity="0"/>'
              '</linearGradient></defs>\n'
              '<path d="M22 0 Q30 60 38 0 Z M72 0 Q80 60 88 0 Z" fill="url(#jet)"/>\n</svg>\n')
    out["vip_01"] = c

    c = Car("Diamond cruiser", 118, 248, "#EEF2FF", rx=38).body()
    c.mirrors(72, "#C7D0F5").lights(lw=22).crease(20)
    c.windscreen(66, depth=22)
    c.roof(90, 112, colour="#C7D0F5", rx=20)
    c.raw('<path d="M59 114 L78 134 L59 176 L40 134 Z" fill="#8FE3FF" stroke="#2B2D42" stroke-width="3" '
          'stroke-linejoin="round"/><path d="M40 134 L78 134 M59 114 L52 134 L59 176 L66 134 Z" fill="none" '
          'stroke="#2B2D42" stroke-width="2"/>')
    c.stripes("#FF8FB1", width=5, gap=56)
    c.rear_window(204, depth=14)
    c.deco = ('<svg xmlns="http://www.w3.org/2000/svg" width="220" height="120" viewBox="0 0 220 120">\n'
              '<!-- Little wings at the diamond cruiser\'s sides. -->\n'
              '<g fill="#FFFFFF" stroke="#2B2D42" stroke-width="3" stroke-linejoin="round">'
              '<path d="M52 40 Q10 20 4 60 Q24 56 20 78 Q40 70 40 92 Q52 74 52 40 Z"/>'
              '<path d="M168 40 Q210 20 216 60 Q196 56 200 78 Q180 70 180 92 Q168 74 168 40 Z"/></g>\n</svg>\n')
    out["vip_02"] = c
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "art", "cars")
    os.makedirs(out_dir, exist_ok=True)
    for name, car in cars().items():
        for suffix, text in (("", car.svg(False)), ("_lit", car.svg(True)), ("_shadow", car.shadow_svg())):
            with open(os.path.join(out_dir, name + suffix + ".svg"), "w") as f:
                f.write(text)
        if car.deco:
            with open(os.path.join(out_dir, name + "_deco.svg"), "w") as f:
                f.write(car.deco)


if __name__ == "__main__":
    main()

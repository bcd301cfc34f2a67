#!/usr/bin/env python3
"""Draws docs/folders.svg: the source folders and which of them include which.

Every folder of the game, every engine/<part> folder, app/ and tools/ is a box; an arrow runs from a
folder to each folder whose headers it includes (arrows into engine/core/, which nearly every folder
includes, are left out). Boxes are laid out in rows so that arrows point down:
a folder sits one row above the lowest folder it depends on.
usage: scripts/dependency-diagram.py [OUT]   (default docs/folders.svg)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = ["core", "level", "taxi", "audio", "text", "traffic", "screens", "garage", "platform"]
FRONT = ["app", "tools"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(rel: pathlib.PurePath):
    parts = rel.parts
    if parts[0] == "engine" and len(parts) > 2:
        return "engine/" + parts[1]
    if parts[0] in GAME or parts[0] in FRONT:
        return parts[0]
    return None


def collect():
    edges = {}
    for path in ROOT.rglob("*"):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(ROOT).parts[:1]:
            continue
        source = folder_of(path.relative_to(ROOT))
        if source is None:
            continue
        edges.setdefault(source, set())
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            dest = folder_of(pathlib.PurePath(target))
            if dest and dest != source:
                edges[source].add(dest)
                edges.setdefault(dest, set())
    return edges


def layer(node):
    if node in FRONT:
        return 0
    return 2 if node.startswith("engine/") else 1


def rows_of(edges):
    """Rows top to bottom: front ends, then the game, then the engine; within a layer a folder sits
    above every folder of its layer that it includes. Rows are ordered to keep arrows short."""
    depth = {}

    def height(node, seen=()):
        if node in depth:
            return depth[node]
        below = [height(d, seen + (node,)) for d in edges[node] if layer(d) == layer(node) and d not in seen]
        depth[node] = 1 + max(below) if below else 0
        return depth[node]

    rows = []
    for lay in (0, 1, 2):
        nodes = [n for n in edges if layer(n) == lay]
        for n in nodes:
            height(n)
        for d in sorted({depth[n] for n in nodes}, reverse=True):
            rows.append((lay, sorted(n for n in nodes if depth[n] == d)))
    # Order each row by where the folders that include it sit (two sweeps down).
    for _ in range(2):
        place = {}
        for _, row in rows:
            def key(n):
                parents = [place[p] for p in place if n in edges[p]]
                return (sum(parents) / len(parents)) if parents else -1
            row.sort(key=key)
            for i, n in enumerate(row):
                place[n] = i - (len(row) - 1) / 2
    return rows


def colour(node):
    if node.startswith("engine/"):
        return "#4DA3FF", "#2B2D42"
    if node in FRONT:
        return "#9B7BFF", "#2B2D42"
    return "#FFD34D", "#2B2D42"


def draw(edges, out):
    rows = rows_of(edges)
    box_w, box_h, gap_x, gap_y, margin, label_w = 150, 36, 22, 64, 30, 90
    width = max(len(r) for _, r in rows) * (box_w + gap_x) - gap_x + 2 * margin + label_w
    height = len(rows) * (box_h + gap_y) - gap_y + 2 * margin + 40
    pos = {}
    bands = {}
    for y, (lay, row) in enumerate(rows):
        top = margin + y * (box_h + gap_y)
        first, last = bands.get(lay, (top, top))
        bands[lay] = (min(first, top), max(last, top))
        row_w = len(row) * (box_w + gap_x) - gap_x
        x0 = label_w + (width - label_w - row_w) / 2
        for i, node in enumerate(row):
            pos[node] = (x0 + i * (box_w + gap_x), margin + y * (box_h + gap_y))
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
           f'viewBox="0 0 {width:.0f} {height:.0f}" font-family="Noto Sans, sans-serif" font-size="13">',
           '<defs><marker id="arrow" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto"><path d="M0 0 L10 5 L0 10 z" fill="#5C6178"/></marker></defs>',
           f'<rect width="{width:.0f}" height="{height:.0f}" fill="#FFFFFF"/>']
    band_colours = {0: "#F1ECFF", 1: "#FFF6D9", 2: "#E3F0FF"}
    band_names = {0: "front ends", 1: "game", 2: "engine"}
    for lay, (first, last) in sorted(bands.items()):
        svg.append(f'<rect x="8" y="{first - 16}" width="{width - 16:.0f}" height="{last - first + box_h + 32}" '
                   f'rx="14" fill="{band_colours[lay]}"/>')
        svg.append(f'<text x="22" y="{(first + last + box_h) / 2 + 5:.1f}" font-weight="bold" '
                   f'fill="#2B2D42">{band_names[lay]}</text>')
    for source in sorted(edges):
        sx, sy = pos[source]
        for dest in sorted(edges[source] - {"engine/core"}):
            dx, dy = pos[dest]
            svg.append(f'<line x1="{sx + box_w / 2:.1f}" y1="{sy + box_h:.1f}" x2="{dx + box_w / 2:.1f}" '
                       f'y2="{dy:.1f}" stroke="#5C6178" stroke-opacity="0.45" stroke-width="1.2" '
                       'marker-end="url(#arrow)"/>')
    for node, (x, y) in sorted(pos.items()):
        fill, ink = colour(node)
        svg.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{box_w}" height="{box_h}" rx="10" fill="{fill}" '
                   f'stroke="{ink}" stroke-width="2"/>')
        svg.append(f'<text x="{x + box_w / 2:.1f}" y="{y + box_h / 2 + 5:.1f}" text-anchor="middle" '
                   f'fill="{ink}">{node}/</text>')
    legend_y = height - margin - 4
    svg.append(f'<text x="{width - margin}" y="{legend_y + 1}" text-anchor="end" fill="#5C6178">'
               'arrow: includes headers of (engine/core/, used by nearly all, not drawn)</text>')
    svg.append("</svg>")
    out.write_text("\n".join(svg) + "\n")


if __name__ == "__main__":
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "docs" / "folders.svg"
    draw(collect(), target)
    print(f"wrote {target}")

#!/usr/bin/env python3
"""Draws docs/folders.svg: the source folders and every include edge between them (scripts/folder_graph.py).

Every folder of the game, every engine/<part> folder and each front end (app/, tools/, bot/) is a box;
an arrow runs from a folder to each folder whose headers it includes. The game's folders stand on the
layers that docs/folder-edges.txt declares; within the other bands the folders sit in the order with
the fewest includes pointing up. Edges that lie on a loop (folders that include each other, directly
or round several folders) are red; the others are grey.
usage: scripts/dependency_diagram.py [OUT]   (default docs/folders.svg)
"""
import collections
import importlib.util
import pathlib
import sys

_spec = importlib.util.spec_from_file_location("folder_graph", pathlib.Path(__file__).with_name("folder_graph.py"))
folder_graph = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(folder_graph)

BOX_W, BOX_H, GAP_X, GAP_Y, MARGIN, LABEL_W = 150, 36, 22, 70, 30, 90
LOOP, PLAIN = folder_graph.LOOP_INK, "#5C6178"


def colour(node):
    if node.startswith("engine/"):
        return "#4DA3FF"
    if node in folder_graph.FRONT:
        return "#9B7BFF"
    return "#FFD34D"


def svg_of(edges):
    rows = folder_graph.rows_of(edges, folder_graph.read_pinned()[1])
    looped = folder_graph.in_loop(edges)
    width = max(len(r) for _, r in rows) * (BOX_W + GAP_X) - GAP_X + 2 * MARGIN + LABEL_W
    height = len(rows) * (BOX_H + GAP_Y) - GAP_Y + 2 * MARGIN + 40
    pos, row_of, bands = {}, {}, {}
    for y, (lay, row) in enumerate(rows):
        top = MARGIN + y * (BOX_H + GAP_Y)
        first, last = bands.get(lay, (top, top))
        bands[lay] = (min(first, top), max(last, top))
        row_w = len(row) * (BOX_W + GAP_X) - GAP_X
        # A row of one folder stands left or right of the middle in turn, so that arrows running down
        # past it do not run through it.
        stagger = (-1 if y % 2 else 1) * (BOX_W + GAP_X) / 2 if len(row) == 1 else 0
        x0 = LABEL_W + (width - LABEL_W - row_w) / 2 + stagger
        for i, node in enumerate(row):
            pos[node] = (x0 + i * (BOX_W + GAP_X), top)
            row_of[node] = y

    # Where each arrow leaves and enters a box: spread along the box's edge, in the order of the far end.
    arrows = [(a, b) for a in sorted(edges) for b in sorted(edges[a])]
    down = {e for e in arrows if row_of[e[1]] > row_of[e[0]]}
    side = {e for e in arrows if row_of[e[1]] == row_of[e[0]]}
    slots = collections.defaultdict(list)
    for edge in arrows:
        a, b = edge
        if edge in side:
            continue
        leaves, enters = ("bottom", "top") if edge in down else ("top", "bottom")
        slots[(a, leaves)].append((edge, True))
        slots[(b, enters)].append((edge, False))
    ends = {}
    for (node, _), group in slots.items():
        group.sort(key=lambda g: (pos[g[0][1] if g[1] else g[0][0]][0], g))
        for i, (edge, leaving) in enumerate(group):
            ends[(edge, leaving)] = pos[node][0] + BOX_W * (i + 1) / (len(group) + 1)

    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
           f'viewBox="0 0 {width:.0f} {height:.0f}" font-family="Noto Sans, sans-serif" font-size="13">',
           '<defs>']
    for name, ink in (("arrow", PLAIN), ("loop", LOOP)):
        svg.append(f'<marker id="{name}" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="6" '
                   f'markerHeight="6" orient="auto"><path d="M0 0 L10 5 L0 10 z" fill="{ink}"/></marker>')
    svg += ['</defs>', f'<rect width="{width:.0f}" height="{height:.0f}" fill="#FFFFFF"/>']
    band_colours = {0: "#F1ECFF", 1: "#FFF6D9", 2: "#E3F0FF"}
    band_names = {0: "front ends", 1: "game", 2: "engine"}
    for lay, (first, last) in sorted(bands.items()):
        svg.append(f'<rect x="8" y="{first - 16}" width="{width - 16:.0f}" height="{last - first + BOX_H + 32}" '
                   f'rx="14" fill="{band_colours[lay]}"/>')
        svg.append(f'<text x="22" y="{(first + last + BOX_H) / 2 + 5:.1f}" font-weight="bold" '
                   f'fill="#2B2D42">{band_names[lay]}</text>')
    # Grey arrows first, the red ones over them.
    for edge in sorted(arrows, key=lambda e: (e in looped, e)):
        a, b = edge
        (ax, ay), (bx, by) = pos[a], pos[b]
        if edge in side:
            # Sideways: an arc above the row, from one box's top to the other's.
            x1, x2 = ax + BOX_W * (0.7 if bx > ax else 0.3), bx + BOX_W * (0.3 if bx > ax else 0.7)
            lift = 24 + 6 * abs(bx - ax) / (BOX_W + GAP_X)
            d = f"M{x1:.1f} {ay:.1f} C{x1:.1f} {ay - lift:.1f} {x2:.1f} {by - lift:.1f} {x2:.1f} {by:.1f}"
        elif edge in down:
            x1, y1, x2, y2 = ends[(edge, True)], ay + BOX_H, ends[(edge, False)], by
            bend = (y2 - y1) / 2
            d = f"M{x1:.1f} {y1:.1f} C{x1:.1f} {y1 + bend:.1f} {x2:.1f} {y2 - bend:.1f} {x2:.1f} {y2:.1f}"
        else:
            # Up: from the top of the including box to the bottom of the included one.
            x1, y1, x2, y2 = ends[(edge, True)], ay, ends[(edge, False)], by + BOX_H
            bend = (y1 - y2) / 2
            d = f"M{x1:.1f} {y1:.1f} C{x1:.1f} {y1 - bend:.1f} {x2:.1f} {y2 + bend:.1f} {x2:.1f} {y2:.1f}"
        if edge in looped:
            style = f'stroke="{LOOP}" stroke-opacity="0.8" stroke-width="1.6" marker-end="url(#loop)"'
        else:
            style = f'stroke="{PLAIN}" stroke-opacity="0.3" stroke-width="1" marker-end="url(#arrow)"'
        svg.append(f'<path d="{d}" fill="none" {style}><title>{a}/ includes {b}/</title></path>')
    for node, (x, y) in sorted(pos.items()):
        svg.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{BOX_W}" height="{BOX_H}" rx="10" '
                   f'fill="{colour(node)}" stroke="#2B2D42" stroke-width="2"/>')
        svg.append(f'<text x="{x + BOX_W / 2:.1f}" y="{y + BOX_H / 2 + 5:.1f}" text-anchor="middle" '
                   f'fill="#2B2D42">{node}/</text>')
    legend_y = height - MARGIN - 4
    svg.append(f'<text x="{width - MARGIN}" y="{legend_y + 1}" text-anchor="end" fill="#5C6178">'
               'arrow: includes headers of; <tspan fill="#D7263D">red: on a loop</tspan> '
               '(the folders include each other, directly or round several folders)</text>')
    svg.append("</svg>")
    return "\n".join(svg) + "\n"


if __name__ == "__main__":
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else folder_graph.ROOT / "docs" / "folders.svg"
    target.write_text(svg_of(folder_graph.collect()))
    print(f"wrote {target}")

#!/usr/bin/env python3
"""The source folders and which of them include which, from the "#include" lines.

A folder is one of the game's folders, an engine/<part> folder, or a front end (app/, tools/, bot/).
An edge runs from a folder to each folder whose headers one of its files includes. The game's layers,
top to bottom, and its edges are pinned in docs/folder-edges.txt; `--check` fails when a game folder
includes one on its own layer or above it, when game folders or engine folders include each other in
a loop, when the code's edges and the listed ones differ, when the engine includes anything outside
engine/, when the game includes a front end, or when docs/folders.svg does not draw every edge, those
on a loop in red.

usage: scripts/folder_graph.py [--check | --report | --self-test]
"""
import collections
import itertools
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = ["core", "level", "taxi", "audio", "text", "traffic", "screens", "garage", "platform", "shared"]
FRONT = ["app", "tools", "bot"]
PINNED = ROOT / "docs" / "folder-edges.txt"
SUFFIXES = (".h", ".cpp", ".inc")
# The colour of an edge on a loop in docs/folders.svg.
LOOP_INK = "#D7263D"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(rel: pathlib.PurePath):
    parts = rel.parts
    if parts and parts[0] == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else None
    if parts and (parts[0] in GAME or parts[0] in FRONT):
        return parts[0]
    return None


def layer(node):
    """0 for the front ends, 1 for the game, 2 for the engine."""
    if node in FRONT:
        return 0
    return 2 if node.startswith("engine/") else 1


def collect(root=ROOT):
    """Every folder, and for each edge the includes that make it: {source: {dest: [(file, header)]}}."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for top in ["engine"] + GAME + FRONT:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES:
                continue
            rel = path.relative_to(root)
            source = folder_of(rel)
            if source is None:
                continue
            edges[source]  # a folder that includes no other is a node all the same
            for header in INCLUDE.findall(path.read_text(errors="replace")):
                dest = folder_of(pathlib.PurePath(header))
                if dest and dest != source:
                    edges[source][dest].append((str(rel), header))
                    edges[dest]
    return edges


def loops(edges):
    """The strongly connected components of more than one folder (Tarjan), each a sorted list."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(found)


def in_loop(edges):
    """source -> dest pairs that lie on a loop."""
    part_of = {n: i for i, part in enumerate(loops(edges)) for n in part}
    return {(a, b) for a in edges for b in edges[a] if a in part_of and part_of.get(b) == part_of[a]}


def best_order(nodes, edges):
    """The order of `nodes` top to bottom in which the fewest includes point up (exact, over subsets)."""
    nodes = sorted(nodes)
    weight = {(a, b): len(edges[a][b]) for a in nodes for b in edges[a] if b in nodes}
    cost = {frozenset(): (0, ())}
    for size in range(len(nodes)):
        for above in itertools.combinations(nodes, size):
            above = frozenset(above)
            base, order = cost[above]
            for v in nodes:
                if v in above:
                    continue
                step = (base + sum(weight.get((v, u), 0) for u in above), order + (v,))
                key = above | {v}
                if key not in cost or step < cost[key]:
                    cost[key] = step
    return list(cost[frozenset(nodes)][1])


def rows_of(edges, game_layers=None):
    """Rows top to bottom: front ends, then the game, then the engine. The game's rows are its declared
    layers when given. Otherwise within a layer the folders take the order with the fewest includes
    pointing up; a folder sits one row above the lowest folder of its layer that it includes in that
    order. Rows are sorted to keep arrows short."""
    rows = []
    for lay in (0, 1, 2):
        if lay == 1 and game_layers:
            rows += [(lay, list(row)) for row in game_layers]
            continue
        nodes = [n for n in edges if layer(n) == lay]
        order = best_order(nodes, edges)
        rank = {n: i for i, n in enumerate(order)}
        depth = {}
        for n in reversed(order):
            below = [depth[d] for d in edges[n] if d in rank and rank[d] > rank[n]]
            depth[n] = 1 + max(below) if below else 0
        for d in sorted(set(depth.values()), reverse=True):
            rows.append((lay, sorted(n for n in nodes if depth[n] == d)))
    for _ in range(2):
        place = {}
        for _, row in rows:
            def key(n):
                parents = [place[p] for p in place if n in edges[p]]
                return ((sum(parents) / len(parents)) if parents else -1, n)
            row.sort(key=key)
            for i, n in enumerate(row):
                place[n] = i - (len(row) - 1) / 2
    return rows


def against_rows(edges, rows):
    """The includes that point up or sideways in `rows`: [(source, dest, file, header)]."""
    row = {n: i for i, (_, r) in enumerate(rows) for n in r}
    return [(a, b, f, h) for a in sorted(edges) for b in sorted(edges[a]) if row[b] <= row[a]
            for f, h in edges[a][b]]


def game_edges(edges):
    return sorted((a, b) for a in edges if layer(a) == 1 for b in edges[a] if layer(b) == 1)


def read_pinned(path=PINNED):
    """The listed edges {(source, dest)} and the layers top to bottom [[folder, ...], ...]."""
    pinned, layers = set(), []
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith("layer "):
            layers.append(line.split()[1:])
        elif line:
            a, arrow, b = line.split()
            if arrow != "->":
                raise ValueError(f"{path}: not 'source -> dest' or 'layer FOLDER...': {line}")
            pinned.add((a, b))
    return pinned, layers


def drawn_edges(svg_text):
    """The edges docs/folders.svg draws: {(source, dest): on a loop}."""
    arrow = re.compile(r'<path [^>]*stroke="(#[0-9A-Fa-f]{6})"[^>]*><title>(\S+)/ includes (\S+)/</title>')
    return {(a, b): ink.upper() == LOOP_INK for ink, a, b in arrow.findall(svg_text)}


def layer_faults(edges, layers):
    """Game folders outside the declared layers, and includes that do not point down them."""
    out = []
    depth = {n: i for i, row in enumerate(layers) for n in row}
    for n in sorted(n for n in edges if layer(n) == 1 and n not in depth):
        out.append(f"game folder {n} is on no layer: add it to a 'layer' line of {PINNED.relative_to(ROOT)}")
    for a, b in game_edges(edges):
        if a in depth and b in depth and depth[b] <= depth[a]:
            first = edges[a][b][0]
            side = "beside" if depth[b] == depth[a] else "above"
            out.append(f"{first[0]} includes {first[1]}: {b}/ is {side} {a}/ in the layers")
    return out


def faults(edges, pinned, svg_text=None, layers=()):
    """What is wrong with the graph, one line each."""
    out = []
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if layer(a) == 2 and layer(b) != 2:
                out += [f"{f}: the engine includes game or front-end code ({h})" for f, h in edges[a][b]]
            elif layer(a) == 1 and layer(b) == 0:
                out += [f"{f}: the game includes a front end ({h})" for f, h in edges[a][b]]
    engine = {a: {b: v for b, v in edges[a].items() if layer(b) == 2} for a in edges if layer(a) == 2}
    for part in loops(collections.defaultdict(dict, engine)):
        out.append("engine folders include each other in a loop: " + ", ".join(part))
    game = {a: {b: v for b, v in edges[a].items() if layer(b) == 1} for a in edges if layer(a) == 1}
    for part in loops(collections.defaultdict(dict, game)):
        out.append("game folders include each other in a loop: " + ", ".join(part))
    out += layer_faults(edges, layers)
    current = set(game_edges(edges))
    for a, b in sorted(current - pinned):
        first = edges[a][b][0]
        out.append(f"new edge {a} -> {b} ({first[0]} includes {first[1]}): if it is meant, add it to "
                   f"{PINNED.relative_to(ROOT)} and run scripts/dependency_diagram.py in the same change")
    for a, b in sorted(pinned - current):
        out.append(f"edge {a} -> {b} is gone: remove it from {PINNED.relative_to(ROOT)} and run "
                   "scripts/dependency_diagram.py")
    if svg_text is not None:
        looped = in_loop(edges)
        want = {(a, b): (a, b) in looped for a in edges for b in edges[a]}
        if drawn_edges(svg_text) != want:
            out.append("docs/folders.svg does not draw the current edges and loops: run scripts/dependency_diagram.py")
    return out


def report(edges):
    rows = rows_of(edges)
    game = game_edges(edges)
    looped = in_loop(edges)
    print(f"game folder edges: {len(game)}, on a loop: {sum(e in looped for e in game)}")
    for part in loops(edges):
        print("loop:", " ".join(part))
    print("rows:", " | ".join(" ".join(r) for lay, r in rows if lay == 1))
    up = [u for u in against_rows(edges, rows) if layer(u[0]) == 1 and layer(u[1]) == 1]
    print(f"includes between game folders: {sum(len(edges[a][b]) for a, b in game)}, "
          f"pointing up or sideways: {len(up)}")
    for a, b in game:
        mark = " (loop)" if (a, b) in looped else ""
        print(f"  {a} -> {b}: {len(edges[a][b])}{mark}")
    for a, b, f, h in up:
        print(f"  up: {f} -> {h}")


def self_test():
    """The check on a small tree that has each fault once."""
    import tempfile
    files = {
        "engine/core/world.cpp": '#include "engine/render/draw.h"\n#include "taxi/Taxi.h"\n',
        "engine/render/draw.cpp": '#include "engine/core/world.h"\n',
        "taxi/Taxi.cpp": '#include "level/Road.h"\n#include "engine/core/world.h"\n',
        "level/Road.cpp": '#  include "taxi/Taxi.h"\n',
        "text/Words.cpp": '#include "app/options.h"\n#include <taxi/Angle.h>\n#include "shared/Path.h"\n',
        "shared/Path.h": "#pragma once\n",
        "audio/Sound.cpp": '#include "shared/Path.h"\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        graph = collect(root)
        svg = ('<path d="" stroke="#D7263D"><title>level/ includes taxi/</title></path>'
               '<path d="" stroke="#5C6178"><title>taxi/ includes level/</title></path>')
        pinned = {("taxi", "level"), ("level", "core"), ("text", "shared"), ("audio", "shared")}
        got = faults(graph, pinned, svg, [["level"], ["taxi"], ["text", "shared"]])
    expected = [
        "engine/core/world.cpp: the engine includes game or front-end code (taxi/Taxi.h)",
        "text/Words.cpp: the game includes a front end (app/options.h)",
        "engine folders include each other in a loop: engine/core, engine/render",
        "game folders include each other in a loop: level, taxi",
        "game folder audio is on no layer",
        "taxi/Taxi.cpp includes level/Road.h: level/ is above taxi/ in the layers",
        "text/Words.cpp includes shared/Path.h: shared/ is beside text/ in the layers",
        "new edge level -> taxi (level/Road.cpp includes taxi/Taxi.h)",
        "edge level -> core is gone",
        "docs/folders.svg does not draw the current edges and loops",
    ]
    missing = [e for e in expected if not any(line.startswith(e) for line in got)]
    assert not missing and len(got) == len(expected), f"expected {expected}, got {got}"
    # The engine's include of the taxi closes one loop through both layers.
    assert loops(graph) == [["engine/core", "engine/render", "level", "taxi"]], loops(graph)
    assert "shared" in graph and not graph["shared"], "a folder that includes nothing is still a node"
    print("folder graph self-test: each fault found once")


if __name__ == "__main__":
    graph = collect()
    if sys.argv[1:] == ["--check"]:
        svg = ROOT / "docs" / "folders.svg"
        pinned, layers = read_pinned()
        problems = faults(graph, pinned, svg.read_text() if svg.exists() else "", layers)
        for line in problems:
            print(line, file=sys.stderr)
        if problems:
            sys.exit(1)
        print(f"folder graph: {len(game_edges(graph))} game edges as pinned, all down {len(layers)} layers; "
              "the engine includes only itself")
    elif sys.argv[1:] == ["--self-test"]:
        self_test()
    elif sys.argv[1:] in ([], ["--report"]):
        report(graph)
    else:
        sys.exit(__doc__)

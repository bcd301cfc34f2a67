#!/usr/bin/env python3
"""Writes the page as a static host serves it, from the linked build and the page's own files:

  curbside.<hash>.js/.wasm/.data   the build, named by a hash of its contents, so that no cache ever
                                   mixes two builds; index.html is rewritten to name them
  sw.js                            the service worker, given the build's hash and file list
  icon-192.png, icon-512.png, ...  the game's icon rendered with rsvg-convert
  <file>.br, <file>.gz             each file precompressed (brotli -q 11, gzip -9), PNGs left as they are

The folder is emptied first: it holds one build and nothing else."""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import zlib

# Icon files and their sizes in pixels.
ICONS = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180, "favicon-32.png": 32}
BUILD_FILES = ("curbside.js", "curbside.wasm", "curbside.data")


def build_hash(built):
    digest = hashlib.sha256()
    for name in BUILD_FILES:
        with open(os.path.join(built, name), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()[:12]


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))
    subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)


def wire_curve(path, points=16):
    """The file's size and, at each of `points` even steps through it, how many compressed bytes
    carry it that far: the loading bar's map from decoded bytes to bytes on the wire (a file's code
    and its tables compress unevenly)."""
    with open(path, "rb") as f:
        data = f.read()
    packer, sent, curve = zlib.compressobj(6), 0, []
    for i in range(points):
        sent += len(packer.compress(data[len(data) * i // points:len(data) * (i + 1) // points]))
        sent += len(packer.flush(zlib.Z_SYNC_FLUSH))
        curve.append(sent)
    return [len(data), curve]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--built", required=True, help="folder of the linked curbside.js, .wasm and .data")
    parser.add_argument("--page", required=True, help="the page's sources (web/)")
    parser.add_argument("--icon", required=True, help="the game's icon (SVG)")
    parser.add_argument("--out", required=True, help="the folder to write (build/web)")
    parser.add_argument("files", nargs="+",
                        help="the page's own files, copied as they are: a name in --page, or NAME=PATH")
    args = parser.parse_args()
    for tool in ("brotli", "rsvg-convert"):
        if not shutil.which(tool):
            sys.exit("ship: %s is missing (scripts/install_deps.sh dev installs it)" % tool)

    build = build_hash(args.built)
    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        path = os.path.join(args.out, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)

    shipped = []
    sizes = {}
    for name in BUILD_FILES:
        stem, ext = name.split(".")
        hashed = "%s.%s.%s" % (stem, build, ext)
        path = os.path.join(args.out, hashed)
        shutil.copyfile(os.path.join(args.built, name), path)
        sizes[ext] = wire_curve(path)
        shipped.append(hashed)
    for name, size in ICONS.items():
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", os.path.join(args.out, name),
                        args.icon], check=True)
        shipped.append(name)
    for spec in args.files:
        name, _, source = spec.partition("=")
        with open(source or os.path.join(args.page, name), encoding="utf-8") as f:
            text = f.read()
        if name == "index.html":
            if text.count('src="curbside.js"') != 1:
                sys.exit("ship: index.html must load curbside.js once")
            text = re.sub(r'"curbside\.(js|wasm|data)"', r'"curbside.%s.\1"' % build, text)
            # The loading bar maps the decoded bytes of the wasm and the data to bytes on the wire,
            # whatever the server says of its lengths.
            table = json.dumps({ext: sizes[ext] for ext in ("wasm", "data")}, separators=(",", ":"))
            text = text.replace('src="curbside.%s.js"' % build,
                                "src=\"curbside.%s.js\" data-sizes='%s'" % (build, table))
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            f.write(text)
        shipped.append(name)
    # The service worker keeps what the game needs offline, under a cache named by the build; the
    # install icons are the browser's to keep.
    kept = sorted(name for name in shipped if name not in ICONS or name == "favicon-32.png")
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    with open(os.path.join(args.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write("const BUILD = %r;\nconst FILES = %r;\n" % (build, kept))
        f.write(worker)
    shipped.append("sw.js")

    for name in shipped:
        if not name.endswith(".png"):
            compress(os.path.join(args.out, name))
    print("ship: build %s, %d files in %s" % (build, len(shipped), args.out))


if __name__ == "__main__":
    main()

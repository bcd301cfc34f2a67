#!/usr/bin/env python3
"""Serves the game's page (build/web) on http://127.0.0.1:PORT/ for a person to open."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", nargs="?", default="build/web")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    server = cdp.Server(args.folder, port=args.port)
    print("curbside: the page is at %sindex.html (Ctrl-C stops)" % server.url, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        server.close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Road piece designer for Curbside.

Models every road piece from a few parameters, lays out all 60 table levels the
way the road builder chains them (start pieces, turn connectors, the three
endings of the last destination), checks that roads keep clear of each other,
searches piece parameters, and writes content/roads.json and the road art.

Usage (from the repository root):
  python3 scripts/design_roads.py check [--levels 1,20,60]   overlap report
  python3 scripts/design_roads.py search [--iterations N] [--seed S]
  python3 scripts/design_roads.py write                      content/roads.json
  python3 scripts/design_roads.py art                        assets/art/roads/*.svg
  python3 scripts/design_roads.py map N [N ...] [--seed S] [--png]
                                     build/maps/level_N.svg (and .png) of the level the game builds
Standard library only.
"""

import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAMS_FILE = os.path.join(ROOT, "scripts", "road_params.json")
ROADS_FILE = os.path.join(ROOT, "content", "roads.json")

# Cross-section, world units.
ROAD_WIDTH = 3.0
KERB_WIDTH = 0.12
PAVEMENT_WIDTH = 0.8
VERGE_WIDTH = 0.7
HALF_SURFACE = ROAD_WIDTH / 2 + PAVEMENT_WIDTH
# Two stretches of road that are not neighbours keep one road width between
# their pavements.
CLEARANCE = 2 * HALF_SURFACE + ROAD_WIDTH
# Points closer than this along the road are never compared (a bend of radius
# 4 brings its own road back to within CLEARANCE only beyond this distance).
ALONG_EXEMPT = 10.0
STRAIGHT = 8.32
INITIAL_GAP_Y = 6.5
KAPPA = 0.5522847498  # Bezier handle length of a quarter circle, per radius

# Level table: road types, then crossing codes, per table level.
LEVELS = {
    1: ("0 0 0 4 5 0",
        "3 1 1 0 0 1"),
    2: ("0 0 0 0 0 7 3 6 8 4 10 5 0 0 7 6 0 0",
        "3 1 1 1 4 0 0 0 0 0 0 0 3 1 0 0 1 1"),
    3: ("0 0 0 0 14 5 0 0 0 0 4 10 5 0 0 0",
        "1 3 1 1 0 0 4 0 1 3 0 0 0 1 1 1"),
    4: ("0 4 5 0 0 7 6 0 0 0 15 6 0 0 7 6 0 0 4 5 0",
        "3 0 0 1 1 0 0 1 4 0 0 0 3 1 0 0 1 1 0 0 1"),
    5: ("0 0 0 0 15 6 0 0 0 4 2 5 0 0 0 14 5 0 0 0 7 12 5 0 0 0 4 5 0",
        "1 3 1 1 0 0 1 4 0 0 80 0 3 1 1 0 0 1 4 80 0 0 0 3 1 1 0 0 1"),
    6: ("0 0 0 0 4 2 5 0 0 7 3 6 0 0 0 0 4 10 5 0",
        "3 1 1 81 0 0 0 4 1 0 0 0 3 0 1 1 0 0 0 1"),
    7: ("0 0 0 0 4 5 0 0 0 0 14 5 0 4 10 5 0 0 7 12 5 0 0",
        "1 1 3 1 0 0 1 1 4 80 0 0 3 0 0 0 1 1 0 0 0 1 1"),
    8: ("0 0 0 0 7 12 13 6 0 4 2 13 6 0 0 0 0 15 6 0 0 7 34 5 0 0 0 4 13 6 0",
        "81 3 1 1 0 5 0 0 4 0 0 0 0 3 1 80 1 0 0 1 4 0 0 0 3 1 1 0 0 0 1"),
    9: ("0 0 0 7 3 6 0 0 0 0 4 5 0 0 0 0 0 4 2 5 0 0 0 0 7 6 0",
        "1 3 1 0 80 0 1 4 0 1 0 0 3 1 1 1 4 0 80 0 1 0 3 1 0 0 1"),
    10: ("0 0 0 7 32 0 0 0 0 0 0 0 0 25 1 21 2 5 0 0 0 4 29 0 4 5 0 0 7 6 0",
        "3 1 81 0 0 1 1 4 1 0 3 75 0 9 0 75 80 0 1 1 4 0 0 3 0 0 1 1 0 0 1"),
    11: ("0 0 0 4 10 5 0 0 0 33 21 2 5 0 7 12 5 0 0 0 4 13 6 0 0 0 0 4 10 5 0 0",
        "3 39 1 0 0 0 1 4 0 0 0 3 0 1 0 5 0 1 1 4 0 5 0 81 3 1 1 0 0 0 1 1"),
    12: ("0 0 0 8 4 2 5 0 0 15 3 3 12 2 5 0 4 5 0 0 7 6 0 0 15 3 3 6 0 0 4 5 0 0 0 4 13 6 0 0 7 12 13 12 13 6 0",
        "1 3 1 0 0 2 0 1 4 0 0 0 13 0 0 3 0 0 1 1 0 0 1 4 0 81 3 0 1 1 0 0 1 1 4 0 0 0 80 3 0 5 0 0 5 0 1"),
    13: ("0 0 0 0 0 0 14 2 2 10 29 0 0 0 4 10 2 10 13 3 11 6 0 0",
        "1 3 81 39 1 80 0 2 4 0 0 1 3 1 0 0 0 0 15 0 0 0 1 1"),
    14: ("0 0 0 0 0 0 7 3 12 2 5 0 0 4 13 6 0 7 3 6 0 0 4 5 0 0 0 0 4 5 0",
        "3 1 1 1 4 1 0 0 0 0 0 3 1 0 5 0 1 0 0 0 1 4 0 0 1 3 1 1 0 0 1"),
    15: ("0 0 0 0 4 5 0 0 4 37 6 0 0 40 2 2 5 0 0 14 29 0 0 8 43 10 5 0 0 7 32 0",
        "3 1 80 1 0 0 1 4 0 0 0 3 0 27 81 2 0 1 4 0 0 3 1 0 0 0 0 1 1 0 0 1"),
    16: ("0 0 14 2 10 16 1 1 1 21 10 2 5 0 14 5 0 0 8 42 6 0 0 0 0 0 4 10 13 11 6 0 0 4 10 2 13 3 6 0 0",
        "1 3 0 80 0 0 1 1 1 0 0 40 0 4 0 0 1 3 0 0 0 1 1 1 1 4 0 0 0 0 0 3 1 0 0 0 7 0 0 1 1"),
    17: ("0 0 7 6 0 0 0 4 2 29 0 0 0 0 4 5 4 13 6 0 0 0 41 6 8 0 0 0 0 4 5 0",
        "3 1 0 0 81 1 1 0 4 0 1 3 1 1 0 0 0 5 0 4 80 0 26 0 0 3 39 81 1 0 0 1"),
    18: ("0 0 4 5 0 0 15 6 0 0 4 13 6 4 5 0 0 8 40 5 8 41 6 8 40 5 0 7 3 3 3 27 1 1 1 1 19 3 6 0 0 0 0 0 0 0 0 0 0",
        "3 1 0 0 1 1 0 0 1 4 0 5 0 0 0 3 0 0 27 0 0 26 0 0 27 0 4 0 0 2 80 0 0 3 1 1 0 80 0 1 4 1 1 3 1 1 81 1 1"),
    19: ("0 0 0 0 0 0 4 5 0 0 4 5 8 7 11 3 6 0 0 0 0 0 0 0 15 32 0 0 0 4 10 5 0 7 11 6 0 0 0 4 5 0 0 15 6 0 0 0 40 5 0",
        "1 81 3 81 39 39 0 0 1 4 0 0 0 0 0 2 0 3 37 75 75 75 75 4 0 0 3 1 1 0 0 0 1 0 0 0 1 4 80 0 0 1 3 0 0 1 1 0 27 0 1"),
    20: ("0 0 0 7 6 4 5 0 0 0 0 4 2 5 0 0 0 4 10 2 10 5 0 0 15 3 32 0 0 0 0 0 26 1 19 3 3 44 8 0 0 0 0 0 0 4 13 6 0 7 12 5 0",
        "3 1 28 75 0 76 0 75 1 81 4 0 0 0 1 1 3 0 0 2 0 0 1 1 0 4 0 1 3 1 0 0 18 0 0 80 75 0 0 1 4 81 39 81 3 0 5 0 1 0 5 0 1"),
    21: ("0 0 0 4 5 0 0 4 37 6 0 0 0 14 2 2 5 0 0 0 8 43 2 5 0 0 0 0 0 0",
        "3 38 75 0 0 1 4 0 0 0 3 1 75 19 75 80 0 1 81 4 0 0 75 0 1 3 39 1 39 1"),
    22: ("0 0 0 4 13 6 4 5 0 0 0 4 5 0 7 3 3 11 47 6 0 0 4 29 0 0 0 0 40 5 0 0 0",
        "1 3 1 0 5 0 0 0 81 1 4 0 0 1 0 3 2 0 0 0 1 4 0 0 81 1 3 75 27 0 1 1 1"),
    23: ("0 0 0 4 2 10 16 1 1 21 2 5 4 16 21 2 2 5 0 0 0 7 12 5 0 0 4 5 0 0 0 0 0 0 0 48 0",
        "1 1 3 0 80 0 0 1 1 0 31 75 76 0 0 75 4 0 1 1 3 0 5 0 1 1 0 0 1 4 1 81 1 3 80 0 81"),
    24: ("0 0 0 15 3 6 0 0 4 5 0 0 4 2 10 46 2 5 0 0 0 0 7 12 13 6 0 0 4 5 0 0 7 6 0",
        "3 1 75 20 75 0 1 4 0 0 81 1 0 3 0 0 80 0 1 39 1 4 0 0 5 0 3 1 0 0 1 1 0 0 1"),
    25: ("0 0 14 2 5 0 0 0 7 3 6 0 0 4 13 6 0 0 15 3 6 0 0 4 2 5 0 0 0 0 0 0 0 0 0 0",
        "1 3 0 2 0 1 4 1 0 0 0 3 1 0 5 0 1 4 0 2 0 3 1 0 0 0 1 1 4 0 1 0 3 1 1 1"),
    26: ("0 0 4 2 2 5 0 0 15 3 6 0 7 12 5 0 0 0 4 5 4 2 5 0 0 0 0 0 0 0 0 7 12 5 0 0 0 0 0",
        "3 1 0 0 2 0 1 4 0 0 0 3 0 5 0 1 1 4 0 0 0 2 0 3 1 1 81 1 1 4 1 0 0 0 3 1 39 1 39"),
    27: ("0 0 7 3 12 2 5 0 0 15 6 0 0 4 13 12 13 6 0 0 0 0 0 0 4 2 2 5 0 0 0 14 2 5 0 0 0 7 11 3 6 0 0",
        "1 3 0 0 8 0 0 1 4 0 0 3 1 0 5 0 5 0 1 4 1 81 3 1 0 80 2 0 1 1 4 0 80 0 3 1 1 0 0 40 0 81 0"),
    28: ("0 0 0 4 5 7 6 4 13 6 0 0 0 0 40 2 2 5 0 0 0 0 7 32 8 0 0 4 2 29 0 0 0 0 7 34 5 0 0 15 3 11 32 0 0",
        "1 81 3 0 0 0 0 0 5 0 1 1 4 0 27 3 2 0 1 1 1 4 0 0 0 39 3 0 0 21 0 1 39 4 0 0 0 81 3 0 2 0 0 1 1"),
    29: ("0 0 0 4 2 16 1 1 1 17 4 2 10 5 0 0 0 0 0 7 3 6 0 0 0 7 12 13 6 0 0 20 19 3 6 0 0 0 0 4 2 10 2 5 7 6 0 0 0 7 6 0 0",
        "81 3 1 0 0 0 1 1 4 0 0 80 2 0 3 1 1 1 4 0 2 0 3 1 1 0 0 5 0 4 0 0 75 3 0 1 1 1 4 0 0 2 80 0 0 0 3 1 1 0 0 81 1"),
    30: ("0 0 0 0 0 25 1 21 2 2 2 29 0 7 6 7 12 5 0 0 0 4 5 0 7 6 0 0 14 2 2 5 0 0 0 20 19 3 6 0 0 0 0 7 6 0 0 0 0 0",
        "3 1 1 0 0 17 0 0 4 0 2 0 3 0 0 0 5 0 1 1 4 0 0 39 0 0 3 0 19 0 2 0 1 4 0 0 75 3 0 1 1 1 4 0 0 1 3 1 1 1"),
    31: ("0 0 0 4 2 2 13 3 6 0 0 15 32 0 0 0 43 10 2 5 8 0 7 6 4 16 21 2 2 2 5 4 2 5 0 0 7 32 0 0 0 0",
        "3 1 81 0 0 75 7 75 0 1 4 0 0 3 39 0 0 0 2 0 0 29 75 76 0 0 75 75 2 4 0 0 80 0 3 1 0 0 1 81 1 1"),
    32: ("0 0 0 0 0 0 0 0 4 2 29 0 0 4 2 2 5 0 4 5 0 0 4 37 6 0 0 0 0 0",
        "1 3 39 81 39 81 1 4 0 80 0 1 3 75 35 0 75 1 0 0 1 4 0 0 0 3 39 38 75 81"),
    33: ("0 0 0 7 3 27 19 6 7 3 6 0 0 0 4 5 0 0 0 0 4 5 0 7 6 0 4 5 0 0 14 2 5 0 0 0 0 25 1 1 17 4 2 5 0 0 8",
        "81 3 80 0 32 75 0 76 0 75 0 1 1 4 0 0 39 81 3 1 0 0 1 0 0 1 0 0 1 4 0 80 0 1 3 0 75 9 75 0 0 0 0 0 1 1 0"),
    34: ("0 0 0 4 10 5 0 0 7 12 13 6 0 4 2 5 0 0 4 2 5 0 40 5 0 0 0 4 5 0 0 7 6 0 0 4 13 6 0",
        "3 1 39 0 0 0 1 4 0 5 0 0 3 0 80 75 33 0 75 0 0 75 27 0 1 4 81 0 0 80 3 0 0 39 39 0 5 0 1"),
    35: ("0 0 0 4 2 16 31 2 2 5 0 0 0 8 0 0 25 1 9 21 2 5 0 0 7 12 13 6 0 0 41 3 11 6 0 0 0 0 0 0 7 6 0 0 4 29 0 0",
        "3 1 1 0 0 0 0 2 4 0 81 1 3 0 75 75 17 0 0 75 2 0 1 4 0 5 0 0 3 0 26 2 0 0 1 39 4 81 1 3 0 0 1 1 0 0 39 1"),
    36: ("0 0 0 4 5 0 0 0 0 0 0 0 0 7 6 4 16 21 2 2 5 0 0 0 33 21 2 5 0 0 0 0 7 12 2 2 5 0 0 0 4 5 0 0 0 0 0 0 0 4 5 0",
        "3 1 1 0 0 1 1 4 1 80 3 1 29 75 0 76 0 0 75 2 0 1 4 0 0 0 80 0 1 3 1 1 0 0 0 2 0 1 4 1 0 0 81 3 37 75 75 75 75 0 0 80"),
    37: ("0 0 0 0 4 5 0 0 4 29 0 0 4 2 5 4 16 21 2 2 5 0 0 15 3 6 0 0 7 3 3 3 3 22 2 16 9 1 1 19 3 11 3 3 34 5 0 0 0 7 6 0 0",
        "3 1 38 75 0 0 1 4 0 0 1 3 0 31 75 76 0 0 75 2 0 1 4 0 0 0 1 3 0 2 2 0 0 14 0 0 0 1 4 0 2 0 80 0 0 0 3 39 39 0 0 1 1"),
    38: ("0 0 0 4 2 10 2 28 1 1 21 2 5 0 0 4 10 5 0 0 4 10 5 0 0 0 0 40 2 5 0 0 7 12 5 0 0 14 2 10 28 1 1 9 17 8 0 4 2 5 0 0 0 0",
        "81 3 1 0 80 2 0 0 1 4 0 2 0 3 1 0 0 0 33 0 75 0 0 1 4 81 0 27 3 0 1 1 0 5 0 39 1 0 4 0 0 0 75 0 12 0 75 0 2 0 3 1 1 1"),
    39: ("0 4 2 2 13 3 3 3 3 12 2 5 0 14 5 0 0 0 7 6 0 4 5 0 0 0 4 5 0 4 29 0 0 0 0 14 2 2 5 0 0 7 12 13 6 0 0 4 37 6 0 0 0 7 6 0 0",
        "3 0 0 0 15 0 75 0 0 13 0 0 4 0 0 81 3 1 0 0 1 0 0 1 4 39 0 0 3 0 21 0 1 81 80 0 2 4 0 1 3 0 5 5 0 1 4 0 0 0 3 1 1 0 0 1 1"),
    40: ("0 0 7 6 0 0 4 5 0 0 4 2 2 2 2 37 3 6 0 0 0 0 14 2 2 28 1 1 21 2 5 0 0 0 0 4 2 16 38 8 0 0 0 14 2 2 2 29 0 0 0 0 0",
        "1 3 0 0 1 1 0 0 1 4 0 2 3 75 75 24 0 75 0 1 1 4 0 0 2 0 3 1 0 80 0 1 1 1 4 0 80 0 0 0 3 39 1 0 0 2 4 0 1 3 1 1 1"),
    41: ("0 0 26 1 24 0 8 0 0 0 4 2 2 2 2 10 2 5 0 0 8 42 3 6 7 34 2 2 5 0 0 0 0 0 0",
        "3 0 0 0 0 0 0 1 1 1 0 4 2 0 3 0 2 0 1 1 0 0 75 0 0 0 0 4 0 38 75 3 38 75 81"),
    42: ("0 8 0 0 25 1 1 21 2 23 11 27 21 2 2 16 38 4 10 2 2 2 2 2 2 10 5 0 0 48 0",
        "3 0 75 0 17 0 75 75 0 6 0 75 0 75 4 0 0 0 0 3 2 2 2 4 0 0 0 81 3 0 80"),
    43: ("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4 5 0 0 4 2 46 2 5 0 0 0",
        "3 38 75 0 39 81 4 1 1 3 1 37 75 75 75 75 4 81 0 0 1 3 0 0 0 0 0 1 39 0"),
    44: ("0 14 2 16 1 17 0 0 0 0 4 2 10 29 14 5 0 0 0 7 6 4 5 0 0 0 0 0 0 4 2 5 0 0 4 2 5 0 0",
        "0 0 3 0 0 12 0 0 1 39 0 4 0 0 0 0 3 1 28 75 0 76 0 75 1 4 1 81 3 0 0 75 33 0 75 0 0 1 1"),
    45: ("0 0 0 7 3 47 3 6 8 0 0 0 0 0 25 9 21 2 2 2 5 0 4 2 16 1 21 2 5 0 33 1 9 21 2 2 2 5 0 0 0 0 4 5 0",
        "3 1 39 0 0 0 0 0 4 39 81 81 3 0 9 0 75 0 2 4 0 0 0 2 0 0 0 3 75 0 23 0 0 0 2 4 0 0 1 3 1 1 0 0 1"),
    46: ("0 0 0 7 6 4 5 0 0 0 0 7 3 3 6 0 0 15 3 3 6 0 0 0 8 0 0 0 26 1 19 3 3 6 0 0 0 0 0 0 0",
        "0 3 28 75 0 76 0 75 1 39 4 0 2 3 0 0 0 20 0 4 0 0 81 3 0 1 0 0 10 0 75 0 4 0 1 1 3 1 1 1 81"),
    47: ("0 0 0 0 0 0 0 14 2 2 5 0 0 0 0 0 0 0 0 0 48 0 0 0 43 10 2 5 0 0 0 7 6 0",
        "3 1 1 1 1 4 0 19 0 3 0 1 1 1 4 39 39 3 1 0 0 4 81 0 0 0 2 0 3 1 1 0 0 1"),
    48: ("0 0 4 10 2 13 3 3 3 6 0 0 0 7 3 6 0 0 0 0 0 0 14 5 0 4 2 5 4 16 21 2 16 1 1 1 1 1 1 1 21 2 5 4 5 0 0 0 0 4 5 0 0 0",
        "0 3 0 0 0 15 0 0 2 0 4 1 81 0 80 0 3 39 38 75 4 0 0 0 3 0 31 75 76 0 0 75 0 1 1 1 4 1 1 81 0 0 0 0 0 3 81 1 1 0 0 80 1 39"),
    49: ("0 8 0 26 1 24 0 8 0 0 0 4 2 2 5 0 7 3 47 3 6 8 0 4 5 0 0 0 0 0 0 0 0 0 4 29 0 0 0 0 0 0 0 0 0 0 4 2 2 5 0 0",
        "3 0 0 0 0 0 0 0 1 1 1 0 4 2 0 3 0 0 0 0 0 4 80 0 0 1 3 0 37 75 75 75 75 4 0 0 1 3 38 75 0 81 4 81 1 3 75 35 0 75 1 0"),
    50: ("0 0 0 4 2 2 5 0 0 0 0 4 5 0 4 2 46 2 2 2 28 21 2 16 1 1 1 21 2 2 10 2 2 23 3 6 0 0 0 0 0 0 0 0 0 0",
        "1 3 1 75 35 0 75 1 4 81 1 0 0 3 0 0 0 0 2 4 0 0 3 0 1 1 4 0 2 3 0 75 75 6 75 0 75 1 1 4 1 81 3 1 1 1"),
    51: ("0 0 7 12 5 7 6 0 8 0 0 0 4 2 2 2 2 5 0 0 8 42 3 6 7 3 12 2 2 2 5 0 0 0 0 0 0",
        "3 0 0 5 0 0 0 39 0 1 1 4 0 0 2 3 2 0 1 1 0 0 0 0 0 0 8 0 0 4 0 1 1 3 38 75 0"),
    52: ("0 0 0 0 4 2 2 2 16 1 1 1 21 2 2 2 5 0 0 0 4 2 2 2 5 0 0 0 0 0 0 0 0 7 6 4 5 0",
        "0 3 1 1 0 0 2 0 0 1 1 4 0 0 2 3 0 1 1 1 0 4 2 2 0 3 0 37 75 75 75 75 28 75 0 76 0 75"),
    53: ("0 0 0 0 0 0 7 3 12 2 5 0 0 4 13 6 0 7 3 6 0 0 4 5 0 0 0 0 4 5 0",
        "3 1 1 1 4 1 0 0 0 0 0 3 1 0 5 0 1 0 0 0 1 4 0 0 1 3 1 1 0 0 1"),
    54: ("0 0 7 6 0 0 0 4 2 29 0 0 0 0 4 5 4 13 6 0 0 0 41 6 8 0 0 0 0 4 5 0",
        "3 1 0 0 81 1 1 0 4 0 1 3 1 1 0 0 0 5 0 4 80 0 26 0 0 3 39 81 1 0 0 1"),
    55: ("0 0 0 7 6 4 5 0 0 0 0 4 2 5 0 0 0 4 10 2 10 5 0 0 15 3 32 0 0 0 0 0 26 1 19 3 3 44 8 0 0 0 0 0 0 4 13 6 0 7 12 5 0",
        "3 1 28 75 0 76 0 75 1 81 4 0 0 0 1 1 3 0 0 2 0 0 1 1 0 4 0 1 3 1 0 0 18 0 0 80 75 0 0 1 4 81 39 81 3 0 5 0 1 0 5 0 1"),
    56: ("0 0 0 0 0 7 6 4 5 0 0 4 2 5 0 0 4 2 10 2 2 23 3 27 9 1 1 1 9 38 4 2 2 5 0 0 4 13 12 5 0 0 0 7 3 3 12 2 5 0 0 0 0 0 0 15 6 0",
        "81 3 1 1 28 75 0 76 0 76 4 0 2 0 1 3 0 2 0 0 0 16 0 0 0 1 4 0 0 0 0 0 3 0 1 1 0 0 0 0 1 1 4 0 0 0 8 0 0 3 37 75 75 75 75 0 0 81"),
    57: ("0 0 0 0 0 26 1 19 3 6 0 0 0 0 14 2 10 2 2 13 3 11 6 8 0 0 7 12 13 6 0 0 4 5 7 27 19 3 6 0 0 0 0 4 5 0 0 15 6 0 0 0 0 0",
        "1 3 1 0 0 18 0 0 4 0 0 1 1 3 0 2 0 0 0 15 0 0 0 0 1 4 0 0 5 0 3 30 75 0 76 0 0 0 0 1 1 4 81 0 0 1 3 0 0 1 39 1 1 81"),
    58: ("0 0 0 7 11 3 34 2 5 0 0 0 0 4 5 0 0 7 6 0 0 0 15 6 0 0 4 2 2 2 28 1 1 1 31 2 10 5 0 4 13 12 13 6 0 0 0",
        "3 1 1 75 0 0 25 0 0 4 1 1 3 0 0 1 1 0 0 1 1 4 0 0 81 3 0 2 2 0 0 1 1 4 0 2 0 0 3 0 0 5 0 0 1 1 1"),
    59: ("0 0 0 0 14 2 10 5 0 0 7 12 5 4 13 6 0 0 0 0 26 1 19 3 3 6 0 7 3 27 19 6 7 3 6 0 0 0 8 14 29 8 0 0 0 4 5 0 0 4 2 2 5 0 0 0 8 0 33 21 2 5 0 0 15 3 6 0 0 7 6 0",
        "3 1 1 0 0 2 0 0 1 4 0 5 0 0 0 0 3 1 0 0 18 0 0 0 2 0 4 0 32 75 0 76 0 75 0 3 1 1 0 0 0 0 1 4 1 0 0 1 3 0 35 0 75 1 1 4 0 0 0 0 0 0 3 0 20 0 0 1 1 0 0 81"),
    60: ("0 0 0 0 8 7 3 32 0 0 4 2 2 16 1 1 1 21 2 5 0 0 0 15 6 8 0 0 0 7 6 4 5 0 0 0 4 5 0 0 4 13 6 4 13 6 0 0 4 10 2 2 16 1 1 21 2 5 0 0 0 4 37 6 0 0 4 2 2 13 3 6 0 0 0",
        "1 3 1 1 0 0 0 22 0 4 0 2 0 0 3 81 1 0 0 0 1 1 4 0 0 0 1 3 28 75 0 76 0 75 1 1 0 0 1 4 0 0 0 0 0 0 1 3 0 0 40 0 75 0 34 75 0 0 39 4 1 0 0 0 3 1 0 0 0 7 0 0 1 1 1"),
}

DIRS = {"U": (0.0, 1.0), "D": (0.0, -1.0), "R": (1.0, 0.0), "L": (-1.0, 0.0)}

# Entry direction, exit direction and kind of every road type. Types 18, 30,
# 35, 36, 39 and 45 are not used by the table; they are spare variants.
GRAMMAR = {
    0: ("U", "U", "straight"), 1: ("D", "D", "straight"),
    2: ("R", "R", "straight"), 3: ("L", "L", "straight"),
    4: ("U", "R", "turn"), 5: ("R", "U", "turn"), 6: ("L", "U", "turn"), 7: ("U", "L", "turn"),
    8: ("U", "U", "connector"), 9: ("D", "D", "connector"),
    10: ("R", "R", "connector"), 11: ("L", "L", "connector"),
    12: ("L", "R", "hairpin"), 13: ("R", "L", "hairpin"),
    14: ("U", "R", "turn"), 15: ("U", "L", "turn"), 16: ("R", "D", "turn"),
    17: ("D", "U", "hairpin"), 18: ("D", "L", "turn"), 19: ("D", "L", "turn"),
    20: ("U", "D", "hairpin"), 21: ("D", "R", "turn"),
    22: ("L", "R", "hairpin"), 23: ("R", "L", "hairpin"), 24: ("D", "U", "hairpin"),
    25: ("U", "D", "hairpin"), 26: ("U", "D", "hairpin"), 27: ("L", "D", "turn"),
    28: ("R", "D", "turn"), 29: ("R", "U", "turn"), 30: ("L", "D", "turn"),
    31: ("D", "R", "turn"), 32: ("L", "U", "turn"), 33: ("U", "D", "hairpin"),
    34: ("L", "R", "hairpin"), 35: ("U", "D", "hairpin"), 36: ("D", "U", "hairpin"),
    37: ("R", "L", "hairpin"), 38: ("D", "U", "hairpin"), 39: ("L", "R", "hairpin"),
    40: ("U", "R", "turn"), 41: ("U", "L", "turn"), 42: ("U", "L", "turn"),
    43: ("U", "R", "turn"), 44: ("L", "U", "turn"), 45: ("R", "U", "turn"),
    46: ("R", "R", "crossing"), 47: ("L", "L", "crossing"), 48: ("U", "U", "crossing"),
}
UNUSED_TYPES = (18, 30, 35, 36, 39, 45)
TURN_TYPES = (4, 5, 6, 7, 16, 19, 21, 27)
CONNECTOR_FOR = {4: 8, 7: 8, 5: 10, 16: 10, 6: 11, 27: 11, 19: 9, 21: 9}
ENDINGS = {0: [0, 0, 0], 2: [4, 2, 2, 2], 3: [7, 3, 3, 3]}
# Railway crossings among the pieces that carry their own crossing.
CROSSING_KIND = {46: "railway", 47: "railway", 48: "street"}

# Parameter choices the search may make, per kind.
CHOICES = {
    "connector": {"length": [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]},
    "turn": {"radius": [3.0, 4.0, 5.0, 6.0, 7.0, 8.0], "lead": [0.0, 1.0, 2.0, 3.0, 4.0],
             "tail": [0.0, 1.0, 2.0, 3.0, 4.0]},
    "hairpin": {"radius": [4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0], "lead": [0.0, 1.0, 2.0, 3.0, 4.0],
                "tail": [0.0, 1.0, 2.0, 3.0, 4.0], "side": [1, -1]},
}

def default_params():
    """Starting point: radius 4 everywhere, hairpin sides that keep simple levels clear."""
    p = {}
    for t, (a, b, kind) in GRAMMAR.items():
        if kind == "connector":
            p[t] = {"length": 2.0}
        elif kind == "turn":
            p[t] = {"radius": 4.0, "lead": 0.0, "tail": 0.0}
        elif kind == "hairpin":
            # side +1: horizontal hairpins bend up, vertical ones bend right.
            side = -1 if t in (20, 24, 26) else 1
            p[t] = {"radius": 4.0, "lead": 0.0, "tail": 0.0, "side": side}
        else:
            p[t] = {}
    return p


def load_params():
    if not os.path.exists(PARAMS_FILE):
        return default_params()
    with open(PARAMS_FILE) as f:
        raw = json.load(f)
    p = default_params()
    for k, v in raw.items():
        p[int(k)].update(v)
    return p


def save_params(p, path=PARAMS_FILE):
    with open(path, "w") as f:
        json.dump({str(k): v for k, v in sorted(p.items()) if v}, f, indent=1, sort_keys=True)
        f.write("\n")


# --- geometry -------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def rnd(v, nd=4):
    r = round(v, nd)
    return 0.0 if r == 0 else r


class Centreline:
    """Bezier nodes of a piece's centreline, built from straights and quarter arcs."""

    def __init__(self, start, heading):
        self.pos = start
        self.heading = heading
        self.nodes = [{"pos": start, "in": start, "out": start}]

    def straight(self, length):
        if length <= 0:
            return
        end = add(self.pos, mul(self.heading, length))
        self.nodes[-1]["out"] = add(self.pos, mul(self.heading, length / 3))
        self.nodes.append({"pos": end, "in": sub(end, mul(self.heading, length / 3)), "out": end})
        self.pos = end

    def quarter(self, radius, turn):
        """Quarter circle turning towards the unit vector `turn`."""
        end = add(add(self.pos, mul(self.heading, radius)), mul(turn, radius))
        k = KAPPA * radius
        self.nodes[-1]["out"] = add(self.pos, mul(self.heading, k))
        self.nodes.append({"pos": end, "in": sub(end, mul(turn, k)), "out": end})
        self.pos = end
        self.heading = turn

    def finish(self):
        # Handles that enter no curve mirror the used ones, so every node is smooth.
        first, last = self.nodes[0], self.nodes[-1]
        first["in"] = sub(mul(first["pos"], 2), first["out"])
        last["out"] = sub(mul(last["pos"], 2), last["in"])
        return self.nodes


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
    return (a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
            a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])


def curves(nodes):
    for n0, n1 in zip(nodes, nodes[1:]):
        yield n0["pos"], n0["out"], n1["in"], n1["pos"]


def sample_nodes(nodes, spacing):
    """Points along the path about `spacing` apart, with their arc length."""
    pts = [(nodes[0]["pos"], 0.0)]
    s = 0.0
    for p0, p1, p2, p3 in curves(nodes):
        approx = math.dist(p0, p1) + math.dist(p1, p2) + math.dist(p2, p3)
        n = max(1, int(math.ceil(approx / spacing)))
        prev = p0
        for j in range(1, n + 1):
            q = bezier(p0, p1, p2, p3, j / n)
            s += math.dist(prev, q)
            pts.append((q, s))
            prev = q
    return pts


def perp_right(d):
    return (d[1], -d[0])


class Piece:
    """One road template: its path (offsets from the piece origin) and its joints."""

    def __init__(self, rtype, params):
        self.type = rtype
        entry, exit_, kind = GRAMMAR[rtype]
        self.entry, self.exit, self.kind = entry, exit_, kind
        h0, h1 = DIRS[entry], DIRS[exit_]
        c = Centreline((0.0, 0.0), h0)
        if kind in ("straight", "crossing"):
            c.straight(STRAIGHT)
            origin = mul(h0, STRAIGHT / 2)
        elif kind == "connector":
            c.straight(params["length"])
            origin = mul(h0, params["length"] / 2)
        elif kind == "turn":
            r = params["radius"]
            c.straight(params["lead"])
            start = c.pos
            c.quarter(r, h1)
            centre = add(start, mul(h1, r))
            # Middle of the arc: from the centre, away from the exit direction.
            origin = add(centre, mul(sub(mul(h0, 1 / math.sqrt(2)), mul(h1, 1 / math.sqrt(2))), r))
            c.straight(params["tail"])
        else:  # hairpin
            r = params["radius"]
            side = perp_right(h0) if params["side"] * self.side_sign(h0) > 0 else mul(perp_right(h0), -1)
            c.straight(params["lead"])
            centre = add(c.pos, mul(side, r))
            c.quarter(r, side)
            c.quarter(r, h1)
            c.straight(params["tail"])
            origin = centre
        nodes = c.finish()
        self.origin_in_entry = origin
        self.nodes = [{k: sub(v, origin) for k, v in n.items()} for n in nodes]
        self.place_gap = origin
        self.next_place_gap = sub(nodes[-1]["pos"], origin)
        self.samples_cache = {}

    @staticmethod
    def side_sign(h0):
        """+1 when the right-hand side of heading h0 is 'up' or 'right' (the side names of the params)."""
        r = perp_right(h0)
        return 1 if (r[1] > 0 or r[0] > 0) else -1

    def samples(self, spacing):
        if spacing not in self.samples_cache:
            self.samples_cache[spacing] = sample_nodes(self.nodes, spacing)
        return self.samples_cache[spacing]

    def length(self):
        return self.samples(0.25)[-1][1]


def build_pieces(params):
    return {t: Piece(t, params[t]) for t in GRAMMAR}


def template_position(rtype):
    """The template's own world position; only the first piece of a level (type 0) keeps it."""
    if rtype == 0:
        # The first piece, raised by initialGapY, continues Initial Road 1 at (0, 0).
        return (0.0, STRAIGHT - INITIAL_GAP_Y)
    return (0.0, 0.0)


def piece_sequence(level):
    """(type, kind) in the builder's child order, without the ending."""
    types = [int(x) for x in LEVELS[level][0].split()]
    seq = []
    prev = 0
    for i, t in enumerate(types):
        if i > 0:
            prev = types[i - 1]
        if t in TURN_TYPES and prev not in TURN_TYPES:
            seq.append((CONNECTOR_FOR[t], "connector", i))
        seq.append((t, "table", i))
    return seq


def layout(level, pieces, placement):
    """Placed pieces [(type, kind, list index, position)], initial pieces first."""
    placed = [(0, "initial2", -1, (0.0, -STRAIGHT)), (0, "initial1", -1, (0.0, 0.0))]
    seq = piece_sequence(level) + [(t, "last", -1) for t in ENDINGS[placement]]
    prev_pos = None
    prev_piece = None
    for n, (t, kind, idx) in enumerate(seq):
        p = pieces[t]
        if n == 0:
            pos = add(template_position(t), (0.0, INITIAL_GAP_Y))
        else:
            pos = add(add(prev_pos, prev_piece.next_place_gap), p.place_gap)
        placed.append((t, kind, idx, pos))
        prev_pos, prev_piece = pos, p
    return placed


def check_chain(level, pieces, placement):
    """Direction and path continuity faults of one layout."""
    faults = []
    placed = layout(level, pieces, placement)
    for a, b in zip(placed[1:], placed[2:]):
        pa, pb = pieces[a[0]], pieces[b[0]]
        if pa.exit != pb.entry:
            faults.append(f"direction {a[0]}->{b[0]}: {pa.exit} then {pb.entry}")
        end = add(a[3], pa.nodes[-1]["pos"])
        start = add(b[3], pb.nodes[0]["pos"])
        if math.dist(end, start) > 1e-3:
            faults.append(f"gap {a[0]}->{b[0]}: {math.dist(end, start):.4f}")
    if pieces[placed[-1][0]].exit not in ("U", "R", "L"):
        faults.append("bad final direction")
    return faults


def overlaps(level, pieces, placement, spacing=1.0, where=None, clearance=CLEARANCE):
    """Pairs of placed pieces (not neighbours) whose roads come closer than CLEARANCE.

    Returns {(i, j): smallest centreline distance} with i < j - 1, indices into layout(), and the
    layout. When `where` is a dict it receives, per pair, the two closest points (earlier, later).
    """
    placed = layout(level, pieces, placement)
    cell = CLEARANCE
    grid = {}
    found = {}
    s0 = 0.0
    pts_by_piece = []
    for idx, (t, kind, li, pos) in enumerate(placed):
        pts = [((q[0] + pos[0], q[1] + pos[1]), s + s0) for q, s in pieces[t].samples(spacing)]
        s0 = pts[-1][1]
        pts_by_piece.append(pts)
        if idx >= 2:
            for q, s in pts:
                cx, cy = int(math.floor(q[0] / cell)), int(math.floor(q[1] / cell))
                for gx in (cx - 1, cx, cx + 1):
                    for gy in (cy - 1, cy, cy + 1):
                        for (r, sr, pi) in grid.get((gx, gy), ()):
                            if s - sr <= ALONG_EXEMPT:
                                continue
                            d = math.dist(q, r)
                            if d < clearance:
                                key = (pi, idx)
                                if d < found.get(key, 1e9):
                                    found[key] = d
                                    if where is not None:
                                        where[key] = (r, q)
            for q, s in pts_by_piece[idx - 1]:
                key = (int(math.floor(q[0] / cell)), int(math.floor(q[1] / cell)))
                grid.setdefault(key, []).append((q, s, idx - 1))
        elif idx == 1:
            for q, s in pts_by_piece[0]:
                key = (int(math.floor(q[0] / cell)), int(math.floor(q[1] / cell)))
                grid.setdefault(key, []).append((q, s, 0))
    return found, placed


def level_cost(level, pieces, spacing=1.0):
    """Overlapping pairs and their depth over the three endings, on a coarse sampling with a margin."""
    total = 0.0
    pairs = 0
    limit = CLEARANCE + 0.02 * spacing * spacing * 10
    for placement in ENDINGS:
        found, _ = overlaps(level, pieces, placement, spacing, clearance=limit)
        pairs += len(found)
        total += sum(limit - d for d in found.values())
    return pairs, total


def bridges_for(level, pieces, placement):
    """One bridge per place where the road runs over itself: the later stretch passes over the earlier.

    Each is {"under": i, "over": j, "position", "rotation"} with piece indices in the builder's child
    order (start pieces not counted) and the bridge deck's world position and heading (0 = up).
    """
    where = {}
    found, placed = overlaps(level, pieces, placement, 0.25, where)
    out = []
    for key in sorted(found, key=lambda k: found[k]):
        if found[key] > ROAD_WIDTH:  # close but not touching: no bridge needed, still reported
            continue
        r, q = where[key]
        mid = mul(add(r, q), 0.5)
        if any(math.dist(mid, b["_at"]) < CLEARANCE for b in out):
            continue
        # Heading of the later road at the crossing.
        t, kind, li, pos = placed[key[1]]
        pts = [add(p, pos) for p, s in pieces[t].samples(0.25)]
        k = min(range(len(pts)), key=lambda n: math.dist(pts[n], q))
        a, b = pts[max(0, k - 1)], pts[min(len(pts) - 1, k + 1)]
        heading = math.degrees(math.atan2(-(b[0] - a[0]), b[1] - a[1]))
        out.append({"_at": mid, "under": key[0] - 2, "over": key[1] - 2,
                    "position": vec3(mid), "rotation": rnd(heading, 2)})
    for b in out:
        del b["_at"]
    return out


# --- content/roads.json ----------------------------------------------------

ROTATION = {1: 180.0, 9: 180.0, 2: -90.0, 10: -90.0, 46: -90.0, 3: 90.0, 11: 90.0, 47: 90.0}
# The marker template's badge sits right of its origin (text layout of LocationControl).
BADGE_FROM_PIVOT = (0.95, 0.1)
BADGE_OUT = HALF_SURFACE + 0.8  # badge centre from the road centre
BADGE_OUT_ABOVE = BADGE_OUT + 0.5  # above a horizontal road, so the text clears the pavement
CROSSING_CLEAR = 2.9  # along-road offset of markers on pieces with a crossing


def vec3(v):
    return [rnd(v[0]), rnd(v[1]), 0.0]


def pivot(badge):
    return sub(badge, BADGE_FROM_PIVOT)


def side_badges(heading, along):
    """Badge centres left and right of a road heading `heading`, `along` units ahead."""
    right = perp_right(heading)
    left = mul(right, -1)
    out = []
    for side in (left, right):
        dist = BADGE_OUT_ABOVE if side[1] > 0.5 else BADGE_OUT
        out.append(add(mul(side, dist), mul(heading, along)))
    return out


def fixed_points(piece, params):
    """Marker offsets and text alignment (1 = right-aligned) of turns, hairpins and crossing pieces."""
    h0, h1 = DIRS[piece.entry], DIRS[piece.exit]
    if piece.kind == "turn":
        r = params["radius"]
        outward = mul(sub(h0, h1), 1 / math.sqrt(2))
        # The origin is the middle of the arc.
        badge = mul(outward, BADGE_OUT + 0.3)
    elif piece.kind == "hairpin":
        r = params["radius"]
        badge = mul(h0, r + BADGE_OUT + 0.3)
        outward = h0
    elif piece.kind == "crossing":
        right = perp_right(h0)
        badge = add(mul(right, BADGE_OUT_ABOVE if right[1] > 0.5 else BADGE_OUT), mul(h0, CROSSING_CLEAR + 0.3))
        outward = right
    else:
        return []
    return [(pivot(badge), 1 if outward[0] < -1e-6 else 0)]


def crossing_data(piece):
    kind = CROSSING_KIND[piece.type]
    h = DIRS[piece.entry]
    axis = perp_right(h)  # the cross traffic runs across the road
    half = 9.0
    if kind == "street":
        lanes = []
        for sgn in (1, -1):
            off = mul(h, 0.75 * sgn)
            a, b = add(off, mul(axis, -half * sgn)), add(off, mul(axis, half * sgn))
            lanes.append({"start": vec3(a), "end": vec3(b)})
        width = ROAD_WIDTH
    else:
        lanes = [{"start": vec3(mul(axis, -half - 3)), "end": vec3(mul(axis, half + 3))}]
        width = 2.4
    return {"kind": kind, "position": [0.0, 0.0, 0.0], "axis": vec3(axis),
            "halfLength": half if kind == "street" else half + 3, "width": width, "lanes": lanes}


def art_bounds(piece):
    pts = [q for q, s in piece.samples(0.25)]
    m = HALF_SURFACE + VERGE_WIDTH
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    b = [min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m]
    if piece.kind == "crossing":
        c = crossing_data(piece)
        ax = c["axis"]
        ext = c["halfLength"]
        b = [min(b[0], -abs(ax[0]) * ext), min(b[1], -abs(ax[1]) * ext),
             max(b[2], abs(ax[0]) * ext), max(b[3], abs(ax[1]) * ext)]
    return [rnd(v, 3) for v in b]


def art_entry(piece):
    b = art_bounds(piece)
    w, h = b[2] - b[0], b[3] - b[1]
    return {"svg": f"assets/art/roads/road_{piece.type:02d}.svg", "sprite": f"roads/road_{piece.type:02d}",
            "bounds": b, "pivot": [rnd(-b[0] / w), rnd(-b[1] / h)], "sortingOrder": -10}


def road_entry(piece, params):
    h0, h1 = DIRS[piece.entry], DIRS[piece.exit]
    left, right = side_badges(h1, 0.0)
    cleft, cright = side_badges(h1, CROSSING_CLEAR)
    fixed = fixed_points(piece, params)
    segs = 4 if piece.kind in ("straight", "connector", "crossing") else 10
    e = {
        "type": piece.type,
        "kind": piece.kind,
        "entry": piece.entry,
        "exit": piece.exit,
        "unused": piece.type in UNUSED_TYPES,
        "templatePosition": vec3(template_position(piece.type)),
        "rotation": ROTATION.get(piece.type, 0.0),
        "placeGap": vec3(piece.place_gap),
        "nextPlaceGap": vec3(piece.next_place_gap),
        "PointerPositionLeft": vec3(pivot(left)),
        "PointerPositionRight": vec3(pivot(right)),
        "PointerPositionLeftCrossing": vec3(pivot(cleft)),
        "PointerPositionRightCrossing": vec3(pivot(cright)),
        "FixedLocationPointters": bool(fixed),
        "FixedPoints": [vec3(p) for p, a in fixed],
        "FixedPointTypeIndex": [a for p, a in fixed],
        "path": {
            "segmentsForCurve": segs,
            "loop": False,
            "nodes": [{"position": vec3(n["pos"]), "in": vec3(n["in"]), "out": vec3(n["out"])}
                      for n in piece.nodes],
        },
        "length": rnd(piece.length(), 3),
        "params": params,
        "art": art_entry(piece),
        "crossing": crossing_data(piece) if piece.kind == "crossing" else None,
    }
    return e


def all_bridges(params):
    pieces = build_pieces(params)
    out = {}
    for lv in sorted(LEVELS):
        for placement in ENDINGS:
            for b in bridges_for(lv, pieces, placement):
                key = (lv, b["under"], b["over"])
                if key in out:
                    out[key]["placements"].append(placement)
                else:
                    out[key] = dict(level=lv, placements=[placement], sprite="roads/bridge", sortingOrder=-9, **b)
    return list(out.values())


def write_roads(params, bridges=None):
    pieces = build_pieces(params)
    doc = {
        "version": 1,
        "roadWidth": ROAD_WIDTH,
        "kerbWidth": KERB_WIDTH,
        "pavementWidth": PAVEMENT_WIDTH,
        "vergeWidth": VERGE_WIDTH,
        "clearance": CLEARANCE,
        "initialGapY": INITIAL_GAP_Y,
        "lanes": {"centre": "dashed", "dash": 0.6, "period": 1.0, "width": 0.12, "edge": "solid",
                  "edgeInset": 0.25, "edgeWidth": 0.1},
        "bridges": bridges or [],
        "pieces": [road_entry(pieces[t], params[t]) for t in sorted(pieces)],
    }
    os.makedirs(os.path.dirname(ROADS_FILE), exist_ok=True)
    with open(ROADS_FILE, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


# --- art -----------------------------------------------------------------

ART_DIR = os.path.join(ROOT, "assets", "art", "roads")
PX_PER_UNIT = 100  # art pixels per world unit
PALETTE = {  # colours of docs/art-style.md
    "grass": "#8FD16A", "verge": "#9BD978", "pavement": "#E8E4D8", "kerb": "#C9C3B3",
    "asphalt": "#565C6B", "edge": "#E6E7E9", "centre": "#FFFFFF", "zebra": "#FFFFFF",
    "stop": "#FFFFFF", "ballast": "#B7AA98", "sleeper": "#8A6A4F", "rail": "#D9DDE3",
    "rail_shadow": "#7C818B", "signal": "#FF5A5F",
}


def svg_pt(p, offset=(0.0, 0.0)):
    return f"{p[0] + offset[0]:.4f},{-(p[1] + offset[1]):.4f}"


# Each piece's strokes run past its ends, so that neighbours overlap: the lowest layer by SEAM, each
# layer above it by SEAM_STEP more. An end's part-covered row then shows only the top layer over the
# same colour of its neighbour, not a stack of verge, pavement and kerb (a light line across the road).
SEAM = 0.03
SEAM_STEP = 0.02


def unit(v):
    n = math.hypot(v[0], v[1]) or 1.0
    return (v[0] / n, v[1] / n)


def svg_path(nodes, offset=(0.0, 0.0), seam=SEAM):
    """SVG path data of a centreline (SVG y grows downwards), run `seam` past both ends."""
    first, last = nodes[0], nodes[-1]
    t0 = unit(sub(first["out"], first["pos"]))
    t1 = unit(sub(last["pos"], last["in"]))
    d = [f"M{svg_pt(sub(first['pos'], mul(t0, seam)), offset)} L{svg_pt(first['pos'], offset)}"]
    for p0, p1, p2, p3 in curves(nodes):
        d.append(f"C{svg_pt(p1, offset)} {svg_pt(p2, offset)} {svg_pt(p3, offset)}")
    d.append(f"L{svg_pt(add(last['pos'], mul(t1, seam)), offset)}")
    return " ".join(d)


def svg_line(a, b, colour, width, extra=""):
    return (f'<path d="M{svg_pt(a)} L{svg_pt(b)}" stroke="{colour}" stroke-width="{width:.3f}"{extra}/>')


def road_strokes(d, with_marks=True, mask=None):
    """Layered strokes of one stretch of road: verge, pavement, kerb, asphalt, marks. d is path data, or
    for a piece that meets neighbours a function of how far a layer runs past the ends (layer k: SEAM +
    k * SEAM_STEP)."""
    path = d if callable(d) else (lambda seam: d)
    w = ROAD_WIDTH
    layers = [
        (w + 2 * PAVEMENT_WIDTH + 2 * VERGE_WIDTH, PALETTE["verge"]),
        (w + 2 * PAVEMENT_WIDTH, PALETTE["pavement"]),
        (w + 2 * KERB_WIDTH, PALETTE["kerb"]),
        (w, PALETTE["asphalt"]),
    ]
    out = [f'<path d="{path(SEAM + k * SEAM_STEP)}" fill="none" stroke="{c}" stroke-width="{sw:.3f}"/>'
           for k, (sw, c) in enumerate(layers)]
    d = path(SEAM + len(layers) * SEAM_STEP)
    marks_d = path(SEAM + (len(layers) + 1) * SEAM_STEP)
    if with_marks:
        inset = 0.25
        m = f' mask="url(#{mask})"' if mask else ""
        # The edge lines are opaque (white at 85 % over the asphalt): a see-through layer would show
        # where two pieces overlap.
        out.append(f'<path d="{d}" fill="none" stroke="{PALETTE["edge"]}" '
                   f'stroke-width="{w - 2 * inset + 0.1:.3f}"{m}/>')
        out.append(f'<path d="{marks_d}" fill="none" stroke="{PALETTE["asphalt"]}" '
                   f'stroke-width="{w - 2 * inset - 0.1:.3f}"{m}/>')
        # Dashes 0.6 long (round ends included) every 1.0, a half gap at each end of a straight piece.
        out.append(f'<path d="{path(SEAM)}" fill="none" stroke="{PALETTE["centre"]}" stroke-width="0.12" '
                   f'stroke-linecap="round" stroke-dasharray="0.48 0.52" stroke-dashoffset="-0.29"{m}/>')
    return out


def cross_street_svg(c, offset=(0.0, 0.0)):
    """The crossing a piece carries: (under the road, over the road) elements."""
    ax = c["axis"]
    half = c["halfLength"]
    a = (offset[0] - ax[0] * half, offset[1] - ax[1] * half)
    b = (offset[0] + ax[0] * half, offset[1] + ax[1] * half)
    if c["kind"] == "street":
        return road_strokes(f"M{svg_pt(a)} L{svg_pt(b)}", with_marks=False), []
    # Railway: ballast bed, sleepers and two rails, over the road.
    out = [svg_line(a, b, PALETTE["ballast"], c["width"]),
           svg_line(a, b, PALETTE["sleeper"], 1.7, ' stroke-dasharray="0.28 0.42"')]
    n = (-ax[1], ax[0])
    for s in (-0.45, 0.45):
        o = mul(n, s)
        out.append(svg_line(add(a, o), add(b, o), PALETTE["rail_shadow"], 0.2))
        out.append(svg_line(add(a, o), add(b, o), PALETTE["rail"], 0.12))
    return [], out


def crossing_marks(piece, offset=(0.0, 0.0)):
    """Zebra stripes (street) or stop lines and signals (railway) either side of a carried crossing."""
    c = crossing_data(piece)
    h = DIRS[piece.entry]
    r = perp_right(h)
    out = []
    dist = (c["width"] / 2 + PAVEMENT_WIDTH + 0.45) if c["kind"] == "street" else 1.9
    for sgn in (-1, 1):
        centre = add(offset, mul(h, sgn * dist))
        if c["kind"] == "street":
            for k in range(-3, 4):
                p = add(centre, mul(r, k * 0.42))
                out.append(svg_line(add(p, mul(h, -0.35)), add(p, mul(h, 0.35)), PALETTE["zebra"], 0.24))
        else:
            out.append(svg_line(add(centre, mul(r, -ROAD_WIDTH / 2 + 0.1)), add(centre, mul(r, ROAD_WIDTH / 2 - 0.1)),
                                PALETTE["stop"], 0.22))
            s = add(centre, mul(r, (ROAD_WIDTH / 2 + 0.45) * sgn))
            out.append(f'<circle cx="{s[0]:.3f}" cy="{-s[1]:.3f}" r="0.32" fill="{PALETTE["signal"]}" '
                       f'stroke="#ffffff" stroke-width="0.08"/>')
    return out


def centre_mark_mask(c, offset, ident, bounds):
    """Mask that hides the lane marks where crossing c cuts the road."""
    ax = c["axis"]
    half = c["width"] / 2 + PAVEMENT_WIDTH + 0.9
    x0, y0, x1, y1 = bounds
    if abs(ax[0]) > 0.5:  # cross traffic runs horizontally
        hole = (x0, -(offset[1] + half), x1 - x0, 2 * half)
    else:
        hole = (offset[0] - half, -y1, 2 * half, y1 - y0)
    return (f'<mask id="{ident}" maskUnits="userSpaceOnUse" x="{x0:.3f}" y="{-y1:.3f}" '
            f'width="{x1 - x0:.3f}" height="{y1 - y0:.3f}">'
            f'<rect x="{x0:.3f}" y="{-y1:.3f}" width="{x1 - x0:.3f}" height="{y1 - y0:.3f}" fill="#fff"/>'
            f'<rect x="{hole[0]:.3f}" y="{hole[1]:.3f}" width="{hole[2]:.3f}" height="{hole[3]:.3f}" fill="#000"/>'
            f'</mask>')


def piece_svg_elements(piece, offset=(0.0, 0.0), ident="m", bounds=None):
    """(defs, under, road, over) element lists of one piece placed at offset."""
    d = lambda seam: svg_path(piece.nodes, offset, seam)  # noqa: E731
    defs, under, over = [], [], []
    mask = None
    road = None
    if piece.kind == "crossing":
        c = crossing_data(piece)
        street, track = cross_street_svg(c, offset)
        over += track + crossing_marks(piece, offset)
        mask = ident
        defs.append(centre_mark_mask(c, offset, ident, bounds))
        if street:
            # Both streets' verges, then pavements, kerbs and asphalt, so they meet as one junction.
            main = road_strokes(d, mask=mask)
            road = [x for pair in zip(main[:4], street) for x in pair] + main[4:]
    return defs, under, road or road_strokes(d, mask=mask), over


def piece_svg(piece):
    b = art_bounds(piece)
    w, h = b[2] - b[0], b[3] - b[1]
    defs, under, road, over = piece_svg_elements(piece, ident=f"marks{piece.type}", bounds=b)
    body = "\n".join(under + road + over)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * PX_PER_UNIT:.0f}" '
            f'height="{h * PX_PER_UNIT:.0f}" viewBox="{b[0]:.3f} {-b[3]:.3f} {w:.3f} {h:.3f}">\n'
            f'<defs>{"".join(defs)}</defs>\n<g fill="none" stroke-linecap="butt" stroke-linejoin="round">\n'
            f'{body}\n</g>\n</svg>\n')


BRIDGE_LENGTH = 2 * (HALF_SURFACE + VERGE_WIDTH) + 2.0
PARAPET = 0.3


def bridge_body():
    """A bridge deck heading up, centred on the origin: cast shadow, deck, lane marks, parapets."""
    half_l = BRIDGE_LENGTH / 2
    half_w = ROAD_WIDTH / 2 + PARAPET
    out = [f'<rect x="{-half_w + 0.3:.3f}" y="{-half_l + 0.45:.3f}" width="{2 * half_w:.3f}" height="{2 * half_l - 0.6:.3f}" '
           f'rx="0.2" fill="#000000" opacity="0.4" filter="url(#soft)"/>',
           f'<rect x="{-half_w:.3f}" y="{-half_l:.3f}" width="{2 * half_w:.3f}" height="{2 * half_l:.3f}" rx="0.15" '
           f'fill="{PALETTE["kerb"]}"/>']
    d = f"M0,{half_l:.3f} L0,{-half_l:.3f}"
    out += road_strokes(d)[3:]
    for sx in (-1, 1):
        x = sx * (ROAD_WIDTH / 2 + PARAPET / 2)
        out.append(f'<rect x="{x - PARAPET / 2:.3f}" y="{-half_l:.3f}" width="{PARAPET:.3f}" height="{2 * half_l:.3f}" '
                   f'rx="0.1" fill="#FFFFFF" stroke="#2B2D42" stroke-width="0.04"/>')
        for k in range(-3, 4):
            out.append(f'<circle cx="{x:.3f}" cy="{k * 1.2:.3f}" r="0.07" fill="{PALETTE["kerb"]}"/>')
    return "\n".join(out)


def bridge_svg():
    w = ROAD_WIDTH + 2 * PARAPET + 0.6
    h = BRIDGE_LENGTH + 0.8
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * PX_PER_UNIT:.0f}" height="{h * PX_PER_UNIT:.0f}" '
            f'viewBox="{-w / 2:.3f} {-h / 2:.3f} {w:.3f} {h:.3f}">\n<defs><filter id="soft" x="-50%" y="-50%" '
            f'width="200%" height="200%"><feGaussianBlur stdDeviation="0.1"/></filter></defs>\n'
            f'<g fill="none" stroke-linecap="butt">\n{bridge_body()}\n</g>\n</svg>\n')


def write_art(params):
    pieces = build_pieces(params)
    os.makedirs(ART_DIR, exist_ok=True)
    for t, p in sorted(pieces.items()):
        with open(os.path.join(ART_DIR, f"road_{t:02d}.svg"), "w") as f:
            f.write(piece_svg(p))
    with open(os.path.join(ART_DIR, "bridge.svg"), "w") as f:
        f.write(bridge_svg())
    # The side street that decoration template 4 lays across an upward road.
    c = {"kind": "street", "axis": [1.0, 0.0, 0.0], "halfLength": 9.0, "width": ROAD_WIDTH}
    street, _ = cross_street_svg(c)
    h = ROAD_WIDTH + 2 * PAVEMENT_WIDTH
    with open(os.path.join(ROOT, "assets", "art", "decos", "cross_street.svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{18 * PX_PER_UNIT}" height="{h * PX_PER_UNIT:.0f}" '
                f'viewBox="-9 {-h / 2:.3f} 18 {h:.3f}">\n<g fill="none">\n' + "\n".join(street[1:]) + "\n</g>\n</svg>\n")
    print(f"wrote {len(pieces)} road pieces to {ART_DIR} and decos/cross_street.svg")


# --- check and search ------------------------------------------------------

def level_types(level):
    ts = {t for t, k, i in piece_sequence(level)}
    return ts | {0, 2, 3, 4, 7}


def describe(placed, i):
    t, kind, li, pos = placed[i]
    if kind.startswith("initial"):
        return "Initial Road " + kind[-1]
    if kind == "last":
        return f"#{i - 2} type {t} (last)"
    return f"#{i - 2} type {t}" + (" (connector)" if kind == "connector" else f" (entry {li})")


def report(levels, params, spacing=0.25, out=sys.stdout):
    """Overlap and chaining result per level and ending; returns the number of faults."""
    pieces = build_pieces(params)
    faults = 0
    pairs_all = []
    for lv in levels:
        lines = []
        for placement in ENDINGS:
            chain = check_chain(lv, pieces, placement)
            found, placed = overlaps(lv, pieces, placement, spacing)
            for c in chain:
                lines.append(f"  ending {placement}: chain fault {c}")
            for (i, j), d in sorted(found.items()):
                lines.append(f"  ending {placement}: {describe(placed, i)} and {describe(placed, j)}"
                             f" {d:.2f} apart (needs {CLEARANCE:.2f})")
                pairs_all.append((lv, placement, i - 2, j - 2, placed[i][0], placed[j][0], round(d, 3)))
            faults += len(chain) + len(found)
        n = len(piece_sequence(lv)) + 4
        print(f"level {lv:2d}: {'ok' if not lines else 'OVERLAP'} ({n} pieces with the longest ending)", file=out)
        for line in lines:
            print(line, file=out)
    return faults, pairs_all


def preference(params):
    """Small cost that keeps pieces compact and regular when overlaps tie."""
    c = 0.0
    for t, p in params.items():
        if t in UNUSED_TYPES:
            continue
        if "radius" in p:
            c += abs(p["radius"] - 4.0) * 0.01 + (p.get("lead", 0) + p.get("tail", 0)) * 0.005
        if "length" in p:
            c += abs(p["length"] - 2.0) * 0.005
    return c


def search(params, iterations, seed, spacing=1.0):
    rng = random.Random(seed)
    users = {t: [lv for lv in LEVELS if t in level_types(lv)] for t in GRAMMAR}
    pieces = build_pieces(params)
    cache = {lv: level_cost(lv, pieces, spacing) for lv in LEVELS}

    def total(c):
        return (sum(v[0] for v in c.values()), sum(v[1] for v in c.values()))

    best = total(cache)
    best_score = best[0] * 100 + best[1] + preference(params)
    print(f"start: {best[0]} overlapping pairs, depth {best[1]:.2f}")
    kept = (best_score, best, json.loads(json.dumps(params)))
    tunable = [t for t in GRAMMAR if GRAMMAR[t][2] in CHOICES and t not in UNUSED_TYPES]
    for it in range(iterations):
        improved = False
        order = tunable[:]
        rng.shuffle(order)
        for t in order:
            kind = GRAMMAR[t][2]
            for key, values in CHOICES[kind].items():
                for v in values:
                    if params[t][key] == v:
                        continue
                    old = params[t][key]
                    params[t][key] = v
                    pieces[t] = Piece(t, params[t])
                    trial = dict(cache)
                    for lv in users[t]:
                        trial[lv] = level_cost(lv, pieces, spacing)
                    tot = total(trial)
                    score = tot[0] * 100 + tot[1] + preference(params)
                    if score < best_score - 1e-9:
                        best_score, best, cache = score, tot, trial
                        improved = True
                    else:
                        params[t][key] = old
                        pieces[t] = Piece(t, params[t])
        print(f"sweep {it + 1}: {best[0]} overlapping pairs, depth {best[1]:.2f}, score {best_score:.3f}")
        if best_score < kept[0]:
            kept = (best_score, best, json.loads(json.dumps(params)))
        if best[0] == 0 and not improved:
            break
        if not improved:
            # Shake a few pieces that take part in overlaps and go on.
            bad = [lv for lv, v in cache.items() if v[0]]
            cand = sorted({t for lv in bad for t in level_types(lv) if t in tunable})
            for t in rng.sample(cand, min(3, len(cand))):
                kind = GRAMMAR[t][2]
                key = rng.choice(list(CHOICES[kind]))
                params[t][key] = rng.choice(CHOICES[kind][key])
                pieces[t] = Piece(t, params[t])
            cache = {lv: level_cost(lv, pieces, spacing) for lv in LEVELS}
            best = total(cache)
            best_score = best[0] * 100 + best[1] + preference(params)
    if best_score < kept[0]:
        kept = (best_score, best, json.loads(json.dumps(params)))
    return {int(k): v for k, v in kept[2].items()}, kept[1]


def anneal(params, steps, seed, spacing=1.0, temperature=3.0):
    """Random compound moves on the pieces of failing levels, accepted by simulated annealing."""
    rng = random.Random(seed)
    users = {t: [lv for lv in LEVELS if t in level_types(lv)] for t in GRAMMAR}
    tunable = [t for t in GRAMMAR if GRAMMAR[t][2] in CHOICES and t not in UNUSED_TYPES]
    pieces = build_pieces(params)
    cache = {lv: level_cost(lv, pieces, spacing) for lv in LEVELS}

    def score_of(c):
        return sum(v[0] for v in c.values()) * 10 + sum(v[1] for v in c.values()) + preference(params)

    score = score_of(cache)
    best = (score, json.loads(json.dumps(params)), sum(v[0] for v in cache.values()))
    print(f"start: score {score:.2f}")
    for step in range(steps):
        temp = temperature * (1 - step / steps) + 0.01
        bad = [lv for lv, v in cache.items() if v[0]]
        if bad and rng.random() < 0.8:
            lv = rng.choice(bad)
            cand = [t for t in level_types(lv) if t in tunable]
        else:
            cand = tunable
        moved = rng.sample(cand, 1 if rng.random() < 0.6 else min(2, len(cand)))
        saved = {t: dict(params[t]) for t in moved}
        for t in moved:
            kind = GRAMMAR[t][2]
            keys = list(CHOICES[kind])
            for key in rng.sample(keys, rng.randint(1, len(keys))):
                params[t][key] = rng.choice(CHOICES[kind][key])
            pieces[t] = Piece(t, params[t])
        trial = dict(cache)
        for lv in {lv for t in moved for lv in users[t]}:
            trial[lv] = level_cost(lv, pieces, spacing)
        new = score_of(trial)
        if new <= score or rng.random() < math.exp(-(new - score) / temp):
            score, cache = new, trial
            if score < best[0]:
                best = (score, json.loads(json.dumps(params)), sum(v[0] for v in cache.values()))
        else:
            for t in moved:
                params[t] = saved[t]
                pieces[t] = Piece(t, params[t])
        if step % 200 == 0:
            print(f"step {step}: score {score:.2f}, best {best[0]:.2f} ({best[2]} pairs)", flush=True)
    return {int(k): v for k, v in best[1].items()}, (best[2], best[0])


def sprite_names(node):
    """Every sprite name a content file refers to."""
    if isinstance(node, dict):
        for k, v in node.items():
            if isinstance(v, str) and (k in ("sprite", "NormalMonumentSprite") or k.endswith("Sprite")):
                if "/" in v:
                    yield v
            else:
                yield from sprite_names(v)
    elif isinstance(node, list):
        for v in node:
            if isinstance(v, str) and v.count("/") == 1 and not v.endswith(".svg"):
                yield v
            else:
                yield from sprite_names(v)


def check_content():
    """Cross-checks of the hand-written content files; returns a list of faults."""
    faults = []
    docs = {}
    for name in ("roads.json", "cities.json", "destinations.json", "points.json"):
        with open(os.path.join(ROOT, "content", name)) as f:
            docs[name] = json.load(f)
        for sprite in sprite_names(docs[name]):
            if not os.path.exists(os.path.join(ROOT, "assets", "art", sprite + ".svg")):
                faults.append(f"{name}: sprite {sprite} has no file")
    cities = docs["cities.json"]
    order = ["NewYorkCity", "London", "Egypt", "Italy", "Paris", "Sydney", "Moscow", "India", "SanFrancisco", "Brazil"]
    if [c["CityName"] for c in cities["cities"]] != order:
        faults.append("cities.json: cities are not in CityName order")
    n = len(cities["Location_Index"])
    if any(not 0 <= k < len(cities["locationSprites"]) for k in cities["Location_Index"]):
        faults.append("cities.json: Location_Index points past locationSprites")
    for c in cities["cities"]:
        if len(c["locations"]) != n or n < 8:
            faults.append(f"cities.json: {c['CityName']} has {len(c['locations'])} names, Location_Index has {n}")
        if c["monument"]["PlacementType"] not in (0, 1, 2, 3):
            faults.append(f"cities.json: {c['CityName']} placement type")
    if [m["index"] for m in cities["secondMonuments"]] != [10]:
        faults.append("cities.json: New York's second monument must be index 10")
    dests = docs["destinations.json"]["destinations"]
    if len(dests) < 10:
        faults.append("destinations.json: fewer than ten destinations")
    if dests and dests[0]["NormalMonumentName"] != "邮局":
        faults.append("destinations.json: destination 0 must be the post office")
    for d in dests:
        if d["NormalPlacementType"] not in (0, 1, 2, 3):
            faults.append(f"destinations.json: {d['NormalMonumentName']} placement type")
    pts = docs["points.json"]
    for key in ("pickUpLines", "DropLines", "Decos"):
        if [t["index"] for t in pts[key]] != list(range(5)):
            faults.append(f"points.json: {key} must hold templates 0 to 4")
    for t in pts["pickUpLines"]:
        tags = {c.get("tag") for c in t["children"]}
        if not {"PickUp", "Stop"} <= tags or "IC" not in {c["name"] for c in t["children"]}:
            faults.append(f"points.json: pick-up {t['index']} lacks a PickUp line, Stop marker or IC")
    for t in pts["DropLines"]:
        names = {c["name"] for c in t["children"]}
        tags = {c.get("tag") for c in t["children"]}
        need = {"Shade", "Platfrom", "DropPoint", "joiningPath", "IG"}
        if not need <= names or not {"Drop", "Stop", "ManDropDetector", "ManDropPoint"} <= tags:
            faults.append(f"points.json: drop-off {t['index']} lacks one of {sorted(need)} or a tag")
    if len(docs["roads.json"]["pieces"]) != 49:
        faults.append("roads.json: road templates 0 to 48 expected")
    # The smaller font the package may take instead of Noto Sans CJK (WenQuanYi Micro Hei) covers
    # GB2312: every Chinese character and full-width sign of the content must be in it.
    for name in ("cities.json", "destinations.json", "points.json", "words.json"):
        with open(os.path.join(ROOT, "content", name), encoding="utf-8") as f:
            text = f.read()
        outside = sorted({ch for ch in text if "\u3000" <= ch <= "\u9fff" or "\uff00" <= ch <= "\uffef"} -
                         {ch for ch in text if ch.encode("gb2312", "ignore")})
        if outside:
            faults.append(f"{name}: characters outside GB2312, which the smaller font lacks: {''.join(outside)}")
    return faults


def parse_levels(text):
    if not text:
        return sorted(LEVELS)
    return [int(x) for x in text.split(",")]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub_ = ap.add_subparsers(dest="cmd", required=True)
    c = sub_.add_parser("check")
    c.add_argument("--levels", default="")
    s = sub_.add_parser("search")
    s.add_argument("--iterations", type=int, default=20)
    s.add_argument("--seed", type=int, default=1)
    s.add_argument("--from-defaults", action="store_true")
    s.add_argument("--out", default=PARAMS_FILE)
    s.add_argument("--anneal", type=int, default=0, help="annealing steps after the sweeps")
    sub_.add_parser("write")
    sub_.add_parser("art")
    m = sub_.add_parser("map")
    m.add_argument("levels", type=int, nargs="+")
    m.add_argument("--seed", type=int, default=1, help="the seed the game builds the level with")
    m.add_argument("--game", help="the built game (default build/release or build/dev)")
    m.add_argument("--png", action="store_true")
    a = ap.parse_args()
    if a.cmd == "check":
        faults, _ = report(parse_levels(a.levels), load_params())
        content = check_content()
        for c in content:
            print("content: " + c)
        faults += len(content)
        print(f"{faults} faults")
        return 1 if faults else 0
    if a.cmd == "search":
        params = default_params() if a.from_defaults else load_params()
        if a.iterations:
            params, best = search(params, a.iterations, a.seed)
        if a.anneal:
            params, best = anneal(params, a.anneal, a.seed)
        save_params(params, a.out)
        print(f"saved {a.out}: {best[0]} overlapping pairs at the search spacing")
        return 0
    if a.cmd == "write":
        params = load_params()
        write_roads(params, bridges=all_bridges(params))
        print(f"wrote {ROADS_FILE}")
        return 0
    if a.cmd == "art":
        write_art(load_params())
        return 0
    if a.cmd == "map":
        from level_map import write_map
        for lv in a.levels:
            path = write_map(lv, a.png, a.seed, a.game)
            print(f"wrote {path}")
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the curbside(6) man page from the option table (format: docs/options.md).
usage: scripts/man-page.py TABLE [VERSION] > curbside.6"""
import sys


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def read_table(path):
    groups = [("OPTIONS", [])]
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                groups.append((line[1:-1].strip().upper(), []))
                continue
            fields = line.split("\t")
            if len(fields) != 3 or not fields[0].startswith("--"):
                sys.exit(f"{path}:{number}: expected NAME<TAB>ARGUMENT<TAB>DESCRIPTION")
            names = [n.strip() for n in fields[0].split(",")]
            argument = fields[1].strip()
            groups[-1][1].append((names, None if argument == "-" else argument, fields[2].strip()))
    return [g for g in groups if g[1]]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    version = sys.argv[2] if len(sys.argv) == 3 else ""
    out = [f'.TH CURBSIDE 6 "" "Curbside {escape(version)}" "Games"',
           ".SH NAME", "curbside \\- casual top\\-down taxi game",
           ".SH SYNOPSIS", ".B curbside", "[\\fIOPTION\\fR]...",
           ".SH DESCRIPTION",
           "Drive a taxi along a road built anew for every level: hold to drive, let go to brake, pick",
           "passengers up and drop them off for a fare, and keep clear of the cross traffic and the trains.",
           "Hold the mouse button, a finger, the Space key or a game controller's A button to drive;",
           "Escape goes back, P pauses, M mutes and F11 toggles fullscreen."]
    for title, options in read_table(sys.argv[1]):
        out.append(f".SH {escape(title)}")
        for names, argument, description in options:
            label = ", ".join(f"\\fB{escape(n)}\\fR" for n in names)
            if argument:
                label += f" \\fI{escape(argument)}\\fR"
            out += [".TP", label, escape(description)]
    out += [".SH FILES",
            ".TP", "\\fI$XDG_CONFIG_HOME/curbside/player.conf\\fR",
            "Window size, position, fullscreen and master volume, as \\fBkey = value\\fR lines.",
            ".TP", "\\fI$XDG_DATA_HOME/curbside/progress.db\\fR", "Saved progress.",
            ".SH ENVIRONMENT",
            ".TP", "\\fBCURBSIDE_ASSETS\\fR",
            "The folder holding the game's \\fIassets\\fR and \\fIcontent\\fR folders, instead of the one",
            "installed next to the program."]
    print("\n".join(out))


if __name__ == "__main__":
    main()

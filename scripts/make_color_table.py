#!/usr/bin/env python3
"""Writes the program's named colour table (src/core/u_DefaultColors_Table.inc) from the names in
scripts/color_names.txt and the colours of the npm package color-name-list (MIT licence):

    cd /tmp && npm pack color-name-list@14.51.0 && tar xzf color-name-list-14.51.0.tgz
    scripts/make_color_table.py /tmp/package/dist/colornames.json

A name "Base (Qualifier)" is looked up as written, then as "Qualifier Base" (with the qualifier's
words in either order), then as "Base Qualifier". The rows the list does not name keep the
colour of their base name when it has one, else a colour drawn from the name. Fixed rows
(FIXED below) win over the list. A repeated colour text is moved to the nearest free one;
the unmatched rows are printed."""
import hashlib
import itertools
import json
import os
import sys

FIXED = {
    "Absolute Zero": "#0048BA", "Aero": "#7CB9E8", "Almond (Blanched)": "#FFEBCD",
    "Yellow (Vivid)": "#FFE302", "Zaffre": "#0014A8", "Zomp": "#39A78E",
    "Black": "#000000", "Blue": "#0000FF", "Gray": "#808080", "Orange": "#FFA500",
    "Red": "#FF0000", "White": "#FFFFFF", "Yellow": "#FFFF00",
}


def candidates(name):
    yield name
    if name.endswith(")") and " (" in name:
        base, qualifier = name[:-1].split(" (", 1)
        words = qualifier.split()
        for order in itertools.permutations(words) if len(words) <= 4 else [words]:
            yield " ".join(order) + " " + base
        yield base + " " + qualifier
        yield qualifier + "-" + base


# Steps of one to three in each channel, nearest first, so that a repeated colour stays close
# to the one it repeats.
STEPS = sorted(
    (step for step in itertools.product(range(-3, 4), repeat=3) if step != (0, 0, 0)),
    key=lambda step: (sum(map(abs, step)), step))


def nearest_free(colour, taken):
    if colour not in taken:
        return colour
    channels = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    for scale in itertools.count(1):
        for step in STEPS:
            moved = [min(255, max(0, c + scale * d)) for c, d in zip(channels, step)]
            candidate = "#%02X%02X%02X" % tuple(moved)
            if candidate not in taken:
                return candidate


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    names = [line.rstrip("\n") for line in open(os.path.join(here, "color_names.txt"), encoding="utf-8") if line.strip()]
    known = {}
    for entry in json.load(open(sys.argv[1], encoding="utf-8")):
        known.setdefault(entry["name"].lower(), entry["hex"].upper())
    colours = {}
    unmatched = []
    for name in names:
        if name in FIXED:
            colours[name] = FIXED[name]
            continue
        found = next((known[c.lower()] for c in candidates(name) if c.lower() in known), None)
        if found is None:
            unmatched.append(name)
        colours[name] = found
    for name in unmatched:
        base = name.split(" (", 1)[0]
        fill = colours.get(base) or known.get(base.lower())
        colours[name] = fill or "#" + hashlib.md5(name.encode("utf-8")).hexdigest()[:6].upper()
    taken = set(FIXED.values())
    rows = []
    for name in names:
        colour = colours[name]
        if name not in FIXED:
            colour = nearest_free(colour, taken)
        taken.add(colour)
        rows.append((name, colour))
    out = os.path.join(here, "..", "src", "core", "u_DefaultColors_Table.inc")
    with open(out, "w", encoding="utf-8") as table:
        table.write("// Written by scripts/make_color_table.py; do not edit by hand.\n")
        table.write("// Colours from color-name-list, Copyright (c) 2017 David Aerne, MIT License.\n")
        for name, colour in rows:
            table.write('    { u"%s", "%s" },\n' % (name.replace('"', '\\"'), colour))
    print("%d rows, %d not named by the list:" % (len(rows), len(unmatched)))
    for name in unmatched:
        print("  " + name + " -> " + dict(rows)[name])


if __name__ == "__main__":
    main()

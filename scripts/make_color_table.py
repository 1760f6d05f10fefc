#!/usr/bin/env python3
"""Writes the program's named colour table (src/core/u_DefaultColors_Table.inc) from the names in
scripts/color_names.txt. Every row carries the colour its name has in one of these published lists:

1. CSS named colours (CSS Color Module Level 4, W3C), as Qt's QColor knows them: CSS_COLOURS below,
   written out from QColor::colorNames() without "transparent";
2. the npm package color-name-list 14.51.0 (MIT licence), pinned:

       cd /tmp && npm pack color-name-list@14.51.0 && tar xzf color-name-list-14.51.0.tgz
       scripts/make_color_table.py /tmp/package/dist/colornames.json

3. for the names neither list holds, Wikipedia's "List of colors: A-F", "List of colors: G-M"
   and "List of colors: N-Z" (https://en.wikipedia.org/wiki/List_of_colors:_A%E2%80%93F and its
   two sister pages) and, for Crayola's names, its "List of Crayola crayon colors"
   (https://en.wikipedia.org/wiki/List_of_Crayola_crayon_colors), copied by hand into BY_HAND
   below under the name the list gives.

A name "Base (Qualifier)" is looked up as written, as "Qualifier Base" (the qualifier's words in
any order), as "Base Qualifier" and as "Qualifier-Base", each also with "Grey" for "Gray" and the
other British spellings (SPELLINGS); a lone name is also looked up as a possessive ("Screamin" is
"Screamin' Green") when the package holds exactly one name of that form. Lists are searched in the
order above; the fixed rows (FIXED) win over all of them. No colour is made up: a name found in no
list stops the script.

Colour texts stay unique: where two names share one published colour, the later row (in table
order) moves by one step in its blue value (away from the end of the range, further steps when
that text is taken too); the script prints every such move and every row taken from BY_HAND."""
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

CSS_COLOURS = {
    "aliceblue": "#F0F8FF", "antiquewhite": "#FAEBD7", "aqua": "#00FFFF", "aquamarine": "#7FFFD4",
    "azure": "#F0FFFF", "beige": "#F5F5DC", "bisque": "#FFE4C4", "black": "#000000",
    "blanchedalmond": "#FFEBCD", "blue": "#0000FF", "blueviolet": "#8A2BE2", "brown": "#A52A2A",
    "burlywood": "#DEB887", "cadetblue": "#5F9EA0", "chartreuse": "#7FFF00", "chocolate": "#D2691E",
    "coral": "#FF7F50", "cornflowerblue": "#6495ED", "cornsilk": "#FFF8DC", "crimson": "#DC143C",
    "cyan": "#00FFFF", "darkblue": "#00008B", "darkcyan": "#008B8B", "darkgoldenrod": "#B8860B",
    "darkgray": "#A9A9A9", "darkgreen": "#006400", "darkgrey": "#A9A9A9", "darkkhaki": "#BDB76B",
    "darkmagenta": "#8B008B", "darkolivegreen": "#556B2F", "darkorange": "#FF8C00",
    "darkorchid": "#9932CC", "darkred": "#8B0000", "darksalmon": "#E9967A",
    "darkseagreen": "#8FBC8F", "darkslateblue": "#483D8B", "darkslategray": "#2F4F4F",
    "darkslategrey": "#2F4F4F", "darkturquoise": "#00CED1", "darkviolet": "#9400D3",
    "deeppink": "#FF1493", "deepskyblue": "#00BFFF", "dimgray": "#696969", "dimgrey": "#696969",
    "dodgerblue": "#1E90FF", "firebrick": "#B22222", "floralwhite": "#FFFAF0",
    "forestgreen": "#228B22", "fuchsia": "#FF00FF", "gainsboro": "#DCDCDC", "ghostwhite": "#F8F8FF",
    "gold": "#FFD700", "goldenrod": "#DAA520", "gray": "#808080", "green": "#008000",
    "greenyellow": "#ADFF2F", "grey": "#808080", "honeydew": "#F0FFF0", "hotpink": "#FF69B4",
    "indianred": "#CD5C5C", "indigo": "#4B0082", "ivory": "#FFFFF0", "khaki": "#F0E68C",
    "lavender": "#E6E6FA", "lavenderblush": "#FFF0F5", "lawngreen": "#7CFC00",
    "lemonchiffon": "#FFFACD", "lightblue": "#ADD8E6", "lightcoral": "#F08080",
    "lightcyan": "#E0FFFF", "lightgoldenrodyellow": "#FAFAD2", "lightgray": "#D3D3D3",
    "lightgreen": "#90EE90", "lightgrey": "#D3D3D3", "lightpink": "#FFB6C1",
    "lightsalmon": "#FFA07A", "lightseagreen": "#20B2AA", "lightskyblue": "#87CEFA",
    "lightslategray": "#778899", "lightslategrey": "#778899", "lightsteelblue": "#B0C4DE",
    "lightyellow": "#FFFFE0", "lime": "#00FF00", "limegreen": "#32CD32", "linen": "#FAF0E6",
    "magenta": "#FF00FF", "maroon": "#800000", "mediumaquamarine": "#66CDAA",
    "mediumblue": "#0000CD", "mediumorchid": "#BA55D3", "mediumpurple": "#9370DB",
    "mediumseagreen": "#3CB371", "mediumslateblue": "#7B68EE", "mediumspringgreen": "#00FA9A",
    "mediumturquoise": "#48D1CC", "mediumvioletred": "#C71585", "midnightblue": "#191970",
    "mintcream": "#F5FFFA", "mistyrose": "#FFE4E1", "moccasin": "#FFE4B5", "navajowhite": "#FFDEAD",
    "navy": "#000080", "oldlace": "#FDF5E6", "olive": "#808000", "olivedrab": "#6B8E23",
    "orange": "#FFA500", "orangered": "#FF4500", "orchid": "#DA70D6", "palegoldenrod": "#EEE8AA",
    "palegreen": "#98FB98", "paleturquoise": "#AFEEEE", "palevioletred": "#DB7093",
    "papayawhip": "#FFEFD5", "peachpuff": "#FFDAB9", "peru": "#CD853F", "pink": "#FFC0CB",
    "plum": "#DDA0DD", "powderblue": "#B0E0E6", "purple": "#800080", "red": "#FF0000",
    "rosybrown": "#BC8F8F", "royalblue": "#4169E1", "saddlebrown": "#8B4513", "salmon": "#FA8072",
    "sandybrown": "#F4A460", "seagreen": "#2E8B57", "seashell": "#FFF5EE", "sienna": "#A0522D",
    "silver": "#C0C0C0", "skyblue": "#87CEEB", "slateblue": "#6A5ACD", "slategray": "#708090",
    "slategrey": "#708090", "snow": "#FFFAFA", "springgreen": "#00FF7F", "steelblue": "#4682B4",
    "tan": "#D2B48C", "teal": "#008080", "thistle": "#D8BFD8", "tomato": "#FF6347",
    "turquoise": "#40E0D0", "violet": "#EE82EE", "wheat": "#F5DEB3",
    "white": "#FFFFFF", "whitesmoke": "#F5F5F5", "yellow": "#FFFF00", "yellowgreen": "#9ACD32",
}

# Names neither list above holds, with their colour in Wikipedia's lists of colours, under the
# name those lists give them.
BY_HAND = {
    "Azure (Very Light)": ("Very light azure", "#74BBFB"),
    "Beige (Light French)": ("Light French beige", "#C8AD7F"),
    "Black (Rich FOGRA29)": ("Rich black (FOGRA29)", "#010B13"),
    "Black (Rich FOGRA39)": ("Rich black (FOGRA39)", "#010203"),
    "Blue (Baby Eyes)": ("Baby blue eyes", "#A1CAF1"),
    "Blue (Bedazzled)": ("Bedazzled blue", "#2E5894"),
    "Blue (Bleu De France)": ("Bleu de France", "#318CE7"),
    "Blue (Cobalt)": ("Cobalt blue", "#0047AB"),
    "Blue (Crayola)": ("Blue (Crayola)", "#1F75FE"),
    "Blue (Dark Powder)": ("Dark powder blue", "#003399"),
    "Blue (Gray Dark)": ("Dark blue-gray", "#666699"),
    "Blue (Klein)": ("International Klein Blue", "#002FA7"),
    "Blue (Light Cobalt)": ("Light cobalt blue", "#88ACE0"),
    "Blue (NCS)": ("Blue (NCS)", "#0087BD"),
    "Blue (Pale Cornflower)": ("Pale cornflower blue", "#ABCDEF"),
    "Blue (Pantone)": ("Blue (Pantone)", "#0018A8"),
    "Blue (Pastel Dark)": ("Dark pastel blue", "#779ECB"),
    "Blue (Pigment)": ("Blue (pigment)", "#333399"),
    "Blue (Robin Egg)": ("Robin egg blue", "#00CCCC"),
    "Blue (Royal Deep)": ("Royal blue (dark)", "#002366"),
    "Blue (RYB)": ("Blue (RYB)", "#0247FE"),
    "Blue (Sky Dark)": ("Dark sky blue", "#8CBED6"),
    "Blue (USAFA)": ("USAFA blue", "#004F98"),
    "Blue (Very Light)": ("Very light blue", "#6666FF"),
    "Blue (Yankees)": ("Yankees blue", "#1C2841"),
    "Brown (Auburn)": ("Auburn", "#A52A2A"),
    "Brown (Dark)": ("Dark brown", "#654321"),
    "Brown (Gamboge Orange)": ("Gamboge orange (brown)", "#996600"),
    "Brown (Meat)": ("Meat brown", "#E5B73B"),
    "Brown (Tangelo Dark)": ("Dark brown-tangelo", "#88654E"),
    "Brown (Traditional)": ("Brown (traditional)", "#964B00"),
    "Brown (UPS Brown)": ("UPS Brown", "#644117"),
    "Byzantium (Dark)": ("Dark byzantium", "#5D3954"),
    "Cerise (Deep)": ("Deep cerise", "#DA3287"),
    "Cerulean (Dark)": ("Dark cerulean", "#08457E"),
    "Chartreuse (Traditional)": ("Chartreuse (traditional)", "#DFFF00"),
    "Chestnut (Dark)": ("Dark chestnut", "#986960"),
    "Coffee (Deep)": ("Deep coffee", "#704241"),
    "Copper (Pale)": ("Pale copper", "#DA8A67"),
    "Coral (Dark)": ("Dark coral", "#CD5B45"),
    "Crimson (Alizarin)": ("Alizarin crimson", "#E32636"),
    "Crimson (Light)": ("Light crimson", "#F56991"),
    "Crimson (Utah)": ("Utah Crimson", "#D3003F"),
    "Cyan (Blue Azure)": ("Cyan-blue azure", "#4682BF"),
    "Cyan (Celeste)": ("Celeste", "#B2FFFF"),
    "Cyan (Pale)": ("Pale cyan", "#87D3F8"),
    "Cyan (Process)": ("Cyan (process)", "#00B7EB"),
    "Fuchsia (Deep)": ("Deep fuchsia", "#C154C1"),
    "Gamboge (Vivid)": ("Vivid gamboge", "#FF9900"),
    "Gray (Dark Medium)": ("Dark medium gray", "#A9A9A9"),
    "Gray (X11)": ("Gray (X11 gray)", "#BEBEBE"),
    "Green (Alien)": ("Alien Armpit", "#84DE02"),
    "Green (Cal Poly)": ("Cal Poly Pomona green", "#1E4D2B"),
    "Green (Cyan-Turquoise Deep)": ("Deep green-cyan turquoise", "#0E7C61"),
    "Green (Forest Dark)": ("Forest green (traditional)", "#014421"),
    "Green (Go)": ("GO green", "#00AB66"),
    "Green (Jungle Dark)": ("Dark jungle green", "#1A2421"),
    "Green (Jungle Deep)": ("Deep jungle green", "#004B49"),
    "Green (Light Moss)": ("Light moss green", "#ADDFAD"),
    "Green (Medium Dark)": ("Dark green", "#013220"),
    "Green (Midnight Eagle Green)": ("Midnight green (eagle green)", "#004953"),
    "Green (Moss Dark)": ("Dark moss green", "#4A5D23"),
    "Green (Munsell)": ("Green (Munsell)", "#00A877"),
    "Green (NCS)": ("Green (NCS)", "#009F6B"),
    "Green (Old Moss)": ("Old moss green", "#867E36"),
    "Green (Pantone)": ("Green (Pantone)", "#00AD43"),
    "Green (Pastel Dark)": ("Dark pastel green", "#03C03C"),
    "Green (RYB)": ("Green (RYB)", "#66B032"),
    "Green (Sheen Vivid)": ("Sheen green", "#8FD400"),
    "Green (Spring Dark)": ("Dark spring green", "#177245"),
    "Green (Very Light Malachite)": ("Very light malachite green", "#64E986"),
    "Indigo (Dye Deep)": ("Indigo dye", "#091F92"),
    "Lavender (Floral)": ("Floral lavender", "#B57EDC"),
    "Lemon (Deep)": ("Deep lemon", "#F5C71A"),
    "Lemon (Yellow)": ("Lemon yellow", "#FFF44F"),
    "Lilac (Deep)": ("Deep lilac", "#9955BB"),
    "Lilac (Luster)": ("Lilac Luster", "#AE98AA"),
    "Licorice": ("Licorice", "#1A1110"),
    "Liver (Dark)": ("Dark liver", "#534B4F"),
    "Liver (Dogs)": ("Liver (dogs)", "#B86D29"),
    "Liver (Horses Dark)": ("Dark liver (horses)", "#543D37"),
    "Liver (Organ)": ("Liver (organ)", "#6C2E1F"),
    "Magenta (Fashion)": ("Fashion fuchsia", "#F400A1"),
    "Magenta (Light Grayish)": ("Light grayish magenta", "#CC99CC"),
    "Magenta (Pale)": ("Pale magenta", "#F984E5"),
    "Magenta (Pantone)": ("Magenta (Pantone)", "#D0417E"),
    "Magenta (Plum)": ("Plum (traditional)", "#8E4585"),
    "Magenta (Process)": ("Magenta (process)", "#FF0090"),
    "Mauve (Deep)": ("Deep mauve", "#D473D4"),
    "Ochre (Light Red)": ("Light red ochre", "#E97451"),
    "Olive (Drab Dark)": ("Olive Drab #7", "#3C341F"),
    "Orange (Amber)": ("Amber (SAE/ECE)", "#FF7E00"),
    "Orange (Blaze Orange)": ("Safety orange (blaze orange)", "#FF6700"),
    "Orange (Carrot Deep)": ("Deep carrot orange", "#E9692C"),
    "Orange (Color Wheel)": ("Orange (color wheel)", "#FF7F00"),
    "Orange (Engineering)": ("Engineering orange", "#BA160C"),
    "Orange (Golden Gate Bridge)": ("International orange (Golden Gate Bridge)", "#C0362C"),
    "Orange (Pantone)": ("Orange (Pantone)", "#FF5800"),
    "Orange (RYB)": ("Orange (RYB)", "#FB9902"),
    "Orange (Very Pale)": ("Very pale orange", "#FFDFBF"),
    "Orange (Vivid Peel)": ("Vivid orange peel", "#FFA000"),
    "Orchid (Light Medium)": ("Light medium orchid", "#D39BCB"),
    "Orchid (Light)": ("Light orchid", "#E6A8D7"),
    "Peach (Deep)": ("Deep peach", "#FFCBA4"),
    "Ping (Brilliant)": ("Brilliant rose", "#FF55A3"),
    "Pink (Almond)": ("Almond", "#EFDECD"),
    "Pink (Banana)": ("Banana Mania", "#FAE7B5"),
    "Pink (Bright)": ("Bright pink", "#FF007F"),
    "Pink (Carmine Deep)": ("Deep carmine pink", "#EF3038"),
    "Pink (Light Carmine)": ("Light carmine pink", "#E66771"),
    "Pink (Light Deep)": ("Light deep pink", "#FF5CCD"),
    "Pink (Light Fuchsia)": ("Light fuchsia pink", "#F984EF"),
    "Pink (Light Hot)": ("Light hot pink", "#FFB3DE"),
    "Pink (Light Salmon)": ("Light salmon pink", "#FF9999"),
    "Pink (Pale Flamingo)": ("Flamingo pink", "#FC8EAC"),
    "Pink (Pale Magenta)": ("Pale magenta-pink", "#FF99CC"),
    "Pink (Pantone)": ("Pink (Pantone)", "#D74894"),
    "Pink (Piggy)": ("Piggy pink", "#FDDDE6"),
    "Pink (Tea)": ("Tea rose (rose)", "#F4C2C2"),
    "Puce (Deep)": ("Deep puce", "#A95C68"),
    "Purple (Light Pastel)": ("Light pastel purple", "#B19CD9"),
    "Purple (Munsell)": ("Purple (Munsell)", "#9F00C5"),
    "Purple (Pastel Dark)": ("Dark pastel purple", "#966FD6"),
    "Purple (Patriarch)": ("Patriarch", "#800080"),
    "Purple (Plump)": ("Plump Purple", "#5946B2"),
    "Red (Amazon)": ("Amazon", "#3B7A57"),
    "Red (Boston University)": ("Boston University Red", "#CC0000"),
    "Red (Candy Apple Dark)": ("Dark candy apple red", "#A40000"),
    "Red (Crayola)": ("Red (Crayola)", "#EE204D"),
    "Red (Fire Engine)": ("Fire engine red", "#CE2029"),
    "Red (Light Brilliant)": ("Light brilliant red", "#FE2E2E"),
    "Red (Mordant)": ("Mordant red 19", "#AE0C00"),
    "Red (Munsell)": ("Red (Munsell)", "#F2003C"),
    "Red (NCS)": ("Red (NCS)", "#C40233"),
    "Red (Pastel Dark)": ("Dark pastel red", "#C23B22"),
    "Red (Pigment)": ("Red (pigment)", "#ED1C24"),
    "Red (RYB)": ("Red (RYB)", "#FE2712"),
    "Red (Tuscan Deep)": ("Deep Tuscan red", "#66424D"),
    "Ruber": ("Ruber", "#CE4676"),
    "Ruby (Deep)": ("Deep ruby", "#843F5B"),
    "Scarlet (Dark)": ("Dark scarlet", "#560319"),
    "Shadow": ("Shadow", "#8A795D"),
    "Silver (Pale)": ("Pale silver", "#C9C0BB"),
    "Snowy Powder": ("Snowy Powder", "#C45768"),
    "Tan (Dark)": ("Dark tan", "#918151"),
    "Tan (Tuscan)": ("Tuscan tan", "#A67B5B"),
    "Tangelo (Very Light)": ("Very light tangelo", "#FFB077"),
    "Tangerine (Dark)": ("Dark tangerine", "#FFA812"),
    "Terra Cotta (Dark)": ("Dark terra cotta", "#CC4E5C"),
    "Toolbox": ("Toolbox", "#746CC0"),
    "Vanilla (Dark)": ("Dark vanilla", "#D1BEA8"),
    "Violet (Color Wheel)": ("Violet (color wheel)", "#7F00FF"),
    "Violet (Pale Pastel)": ("Pastel violet", "#CB99C9"),
    "Violet (RYB)": ("Violet (RYB)", "#8601AF"),
    "White (Baby Powder)": ("Baby powder", "#FEFEFA"),
    "Yellow (Crayola Bright)": ("Bright yellow (Crayola)", "#FFAA1D"),
    "Yellow (Crayola)": ("Yellow (Crayola)", "#FCE883"),
    "Yellow (Lemon)": ("Lemon yellow", "#FFF44F"),
    "Yellow (Pantone)": ("Yellow (Pantone)", "#FEDF00"),
    "Yellow (RYB)": ("Yellow (RYB)", "#FEFE33"),
    "Yellow (School Bus)": ("School bus yellow", "#FFD800"),
    "Yellow (Very Pale)": ("Very pale yellow", "#FFFFBF"),
}

SPELLINGS = (("Gray", "Grey"), ("Color", "Colour"), ("Odor", "Odour"))
APOSTROPHES = ("\u2019", "'")


def word_orders(name):
    yield name
    if name.endswith(")") and " (" in name:
        base, qualifier = name[:-1].split(" (", 1)
        words = qualifier.split()
        for order in itertools.permutations(words) if len(words) <= 4 else [words]:
            yield " ".join(order) + " " + base
        yield base + " " + qualifier
        yield qualifier + "-" + base


def candidates(name):
    for form in word_orders(name):
        yield form
        for american, british in SPELLINGS:
            if american in form:
                yield form.replace(american, british)


def squeezed(name):
    """The name as CSS writes it: lower case, without blanks and hyphens."""
    return name.lower().replace(" ", "").replace("-", "")


class PackageList:
    def __init__(self, path):
        self.exact = {}
        self.squeezed = {}
        for entry in json.load(open(path, encoding="utf-8")):
            colour = entry["hex"].upper()
            self.exact.setdefault(entry["name"].lower(), colour)
            self.squeezed.setdefault(squeezed(entry["name"]), colour)

    def find(self, name):
        key = name.lower()
        if key in self.exact:
            return self.exact[key]
        return self.squeezed.get(squeezed(name))

    def possessive(self, name):
        """The one name of the list that reads "Name's ..." or "Name' ..."; None when not one."""
        if " (" in name:
            return None
        prefixes = tuple(name.lower() + a + s for a in APOSTROPHES for s in ("s ", " "))
        found = {key: colour for key, colour in self.exact.items() if key.startswith(prefixes)}
        return next(iter(found.values())) if len(found) == 1 else None


def published_colour(name, package):
    """The colour and the list it comes from; (None, None) when no list names it."""
    if name in FIXED:
        return FIXED[name], "fixed"
    forms = list(candidates(name))
    for form in forms:
        if squeezed(form) in CSS_COLOURS:
            return CSS_COLOURS[squeezed(form)], "CSS"
    for form in forms:
        colour = package.find(form)
        if colour:
            return colour, "color-name-list"
    colour = package.possessive(name)
    if colour:
        return colour, "color-name-list"
    if name in BY_HAND:
        return BY_HAND[name][1], "by hand: " + BY_HAND[name][0]
    return None, None


def step_blue(colour, taken):
    """The colour with its blue value moved by the fewest steps to a text not taken."""
    red, green, blue = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    direction = -1 if blue == 255 else 1
    for step in itertools.count(1):
        for moved in (blue + direction * step, blue - direction * step):
            candidate = "#%02X%02X%02X" % (red, green, moved)
            if 0 <= moved <= 255 and candidate not in taken:
                return candidate


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    names = [line.rstrip("\n") for line in open(os.path.join(here, "color_names.txt"), encoding="utf-8") if line.strip()]
    package = PackageList(sys.argv[1])
    unused = set(BY_HAND) - set(names)
    if unused:
        sys.exit("BY_HAND names no row: " + ", ".join(sorted(unused)))
    found = {name: published_colour(name, package) for name in names}
    missing = [name for name in names if found[name][0] is None]
    if missing:
        print("%d names found in no list; give each its published colour in BY_HAND:" % len(missing))
        for name in missing:
            print("  " + name)
        sys.exit(1)
    taken = set(FIXED.values())
    rows = []
    moves = []
    for name in names:
        colour, source = found[name]
        if name not in FIXED and colour in taken:
            moved = step_blue(colour, taken)
            moves.append("  %s: %s is taken, %s" % (name, colour, moved))
            colour = moved
        taken.add(colour)
        rows.append((name, colour))
    out = os.path.join(here, "..", "src", "core", "u_DefaultColors_Table.inc")
    with open(out, "w", encoding="utf-8") as table:
        table.write("// Written by scripts/make_color_table.py; do not edit by hand.\n")
        table.write("// Colours: CSS named colours (W3C); color-name-list, Copyright (c) 2017 David Aerne, MIT\n")
        table.write("// License; Wikipedia's lists of colours for the rows the script takes by hand.\n")
        for name, colour in rows:
            table.write('    { u"%s", "%s" },\n' % (name.replace('"', '\\"'), colour))
    sources = [source for _, source in found.values()]
    print("%d rows: %d fixed, %d CSS, %d color-name-list, %d by hand" % (len(rows), sources.count("fixed"),
        sources.count("CSS"), sources.count("color-name-list"), sum(s.startswith("by hand") for s in sources)))
    print("By hand:")
    for name in names:
        if found[name][1].startswith("by hand"):
            print("  %s = %s (%s)" % (name, found[name][0], found[name][1][len("by hand: "):]))
    print("%d colours shared with an earlier row, moved in blue:" % len(moves))
    print("\n".join(moves))


if __name__ == "__main__":
    main()

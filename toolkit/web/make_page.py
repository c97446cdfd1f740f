#!/usr/bin/python3
"""Makes the one offline page: the program's script, its WebAssembly (as
base64 text) and the two faces it uses, cut to the characters of Western
languages, inlined into page.html, with the faces' licences and what the
page needs to measure texts in them without the browser; and, where
given, the same program compiled to JavaScript, as text the page runs only
in a browser without WebAssembly. make_site.py makes the site's files from
the same parts.
    make_page.py PAGE_TEMPLATE PELOMAR_JS PELOMAR_WASM OUTPUT [PELOMAR_SCRIPT_JS]"""
import base64
import io
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ARIAL_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"  # OFL 1.1
TAHOMA = "/usr/share/wine/fonts/tahoma.ttf"  # LGPL 2.1+, from Wine
LICENCES = ["/usr/share/doc/fonts-liberation2/copyright", "/usr/share/doc/fonts-wine/copyright"]
# Latin with the accents of Western and Central Europe, and the punctuation
# a pupil may type; other scripts fall back to the device's own faces.
UNICODES = "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC"
HERE = os.path.dirname(os.path.abspath(__file__))

# The page's own texts.
DESCRIPTION = ("Pelomar: een kruisingsschema van \u00e9\u00e9n gen. Vul de allelen van vader en moeder in "
               "en zie hoe ze via de zaadcellen en eicellen bij de vier kinderen terechtkomen.")
NEEDS_SCRIPT = ("Pelomar werkt alleen met JavaScript, en deze browser of deze website laat dat niet toe. "
                "Zet JavaScript aan of vraag de beheerder van de website om hulp.")
# What both forms show in their body: the caption's line, the stage the
# program builds its form on (pelomar.js finds both by their ids), and the
# sentence shown until a script takes it away.
BODY = ('<main>\n<h1 id="caption"></h1>\n<div id="stage"></div>\n'
        f'<p id="noscript">{NEEDS_SCRIPT}</p>\n</main>')


def same_metrics(font):
    """One ascent, descent and line gap in all three of the font's tables:
    engines choose among hhea, OS/2's typographic and its Windows metrics by
    platform and flag, and WebKit ignores the page's ascent-override, so the
    font itself says what the desktop builds use (its hhea values)."""
    hhea, os2 = font["hhea"], font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = hhea.ascent, hhea.descent, hhea.lineGap
    os2.usWinAscent, os2.usWinDescent = hhea.ascent, -hhea.descent
    os2.version = max(os2.version, 4)  # the flag below is defined from version 4
    os2.fsSelection |= 1 << 7  # USE_TYPO_METRICS: the typographic values are the ones


def woff2(path):
    """The face cut to UNICODES, as WOFF2 bytes."""
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # The face's own date stays: the same face makes the same bytes on
    # every build (the site names it by its content).
    font = TTFont(path, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(UNICODES))
    subsetter.subset(font)
    same_metrics(font)
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def b64(data):
    return base64.b64encode(data).decode("ascii")


def read(path):
    return open(path, encoding="utf-8").read()


def licences():
    text = "\n\n".join(read(p) for p in LICENCES)
    return "The faces in this page:\n'Pelomar Arial' is Liberation Sans Bold, 'Pelomar Tahoma' is Wine's Tahoma.\n\n" + text


def face_metrics():
    """The faces' tables for Module.faces, as a script's JSON."""
    return json.dumps({"bold Arial": metrics(ARIAL_BOLD), "Tahoma": metrics(TAHOMA)},
                      separators=(",", ":")).replace("<", "\\u003c")


def attribute(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


# The characters whose widths the page knows without measuring: printable
# ASCII, in which the program's own texts are written.
KNOWN = [chr(c) for c in range(0x20, 0x7F)]


def kerning_lookups(font):
    """The pair-adjustment lookups of the font's kern feature for Latin text,
    in the order they apply."""
    gpos = font["GPOS"].table
    scripts = {r.ScriptTag: r.Script for r in gpos.ScriptList.ScriptRecord}
    script = scripts.get("latn") or scripts["DFLT"]
    indices = set()
    for i in script.DefaultLangSys.FeatureIndex:
        record = gpos.FeatureList.FeatureRecord[i]
        if record.FeatureTag == "kern":
            indices.update(record.Feature.LookupListIndex)
    lookups = []
    for i in sorted(indices):
        lookup = gpos.LookupList.Lookup[i]
        tables = [t.ExtSubTable for t in lookup.SubTable] if lookup.LookupType == 9 else lookup.SubTable
        lookups.append([t for t in tables if t.LookupType == 2])
    return lookups


def x_advance(value):
    return (getattr(value, "XAdvance", 0) or 0) if value is not None else 0


def kerning(lookups, first, second):
    """The pair's kerning in font units: each lookup's first subtable that
    holds the pair, added up, as a shaper applies them."""
    total = 0
    for tables in lookups:
        for t in tables:
            glyphs = t.Coverage.glyphs
            if first not in glyphs:
                continue
            if t.Format == 1:
                record = next((r for r in t.PairSet[glyphs.index(first)].PairValueRecord if r.SecondGlyph == second), None)
                if record is None:
                    continue
                total += x_advance(record.Value1)
            else:
                c1, c2 = t.ClassDef1.classDefs.get(first, 0), t.ClassDef2.classDefs.get(second, 0)
                total += x_advance(t.Class1Record[c1].Class2Record[c2].Value1)
            break
    return total


def metrics(path):
    """What a browser measures of a text in the face, for the KNOWN
    characters: the advances and the kerning pairs in font units, and the
    line's ascent and descent (the face's hhea values, see same_metrics)."""
    font = TTFont(path)
    cmap, hmtx, hhea = font.getBestCmap(), font["hmtx"], font["hhea"]
    glyph = {c: cmap[ord(c)] for c in KNOWN}
    lookups = kerning_lookups(font)
    # Engines shape a text word by word: no kerning across a space.
    pairs = {a + b: kerning(lookups, glyph[a], glyph[b]) for a in KNOWN for b in KNOWN if " " not in (a, b)}
    return {"unitsPerEm": font["head"].unitsPerEm, "ascent": hhea.ascent, "descent": -hhea.descent,
            "first": ord(KNOWN[0]), "advances": [hmtx[glyph[c]][0] for c in KNOWN],
            "kerning": {p: v for p, v in pairs.items() if v}}


def inline(js):
    """A script as the content of a script element: no end tag in it, and
    nothing that would put the HTML parser into its escaped states."""
    js = js.replace("</script", "<\\/script")
    if "<!--" in js or "<script" in js.lower():
        sys.exit("make_page.py: the script holds '<!--' or '<script', which a page cannot inline")
    return js


def main():
    template, script, wasm, output = sys.argv[1:5]
    page = read(template)
    page = (page.replace("@PAGE_CSS@", read(os.path.join(HERE, "page.css")))
                .replace("@START_JS@", inline(read(os.path.join(HERE, "start.js"))))
                .replace("@DESCRIPTION@", attribute(DESCRIPTION))
                .replace("@BODY@", BODY)
                .replace("@ARIAL_BOLD@", b64(woff2(ARIAL_BOLD)))
                .replace("@TAHOMA@", b64(woff2(TAHOMA)))
                .replace("@LICENCES@", licences().replace("--", "- -"))
                .replace("@FACE_METRICS@", face_metrics()))
    page = page.replace("@PELOMAR_JS@", inline(read(script)))
    page = page.replace("@PELOMAR_WASM@", b64(open(wasm, "rb").read()))
    fallback = inline(read(sys.argv[5])) if len(sys.argv) > 5 else ""
    page = page.replace("@PELOMAR_SCRIPT_JS@", fallback)
    open(output, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    main()

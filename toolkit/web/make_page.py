#!/usr/bin/python3
"""Makes the one offline page: the program's script, its WebAssembly (as
base64 text) and the two faces it uses, cut to the characters of Western
languages, inlined into page.html, with the faces' licences; and, where
given, the same program compiled to JavaScript, as text the page runs only
in a browser without WebAssembly.
    make_page.py PAGE_TEMPLATE PELOMAR_JS PELOMAR_WASM OUTPUT [PELOMAR_SCRIPT_JS]"""
import base64
import io
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ARIAL_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"  # OFL 1.1
TAHOMA = "/usr/share/wine/fonts/tahoma.ttf"  # LGPL 2.1+, from Wine
LICENCES = ["/usr/share/doc/fonts-liberation2/copyright", "/usr/share/doc/fonts-wine/copyright"]
# Latin with the accents of Western and Central Europe, and the punctuation
# a pupil may type; other scripts fall back to the device's own faces.
UNICODES = "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC"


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
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(UNICODES))
    subsetter.subset(font)
    same_metrics(font)
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return base64.b64encode(out.getvalue()).decode("ascii")


def inline(js):
    """A script as the content of a script element: no end tag in it, and
    nothing that would put the HTML parser into its escaped states."""
    js = js.replace("</script", "<\\/script")
    if "<!--" in js or "<script" in js.lower():
        sys.exit("make_page.py: the script holds '<!--' or '<script', which a page cannot inline")
    return js


def main():
    template, script, wasm, output = sys.argv[1:5]
    page = open(template, encoding="utf-8").read()
    licences = "\n\n".join(open(p, encoding="utf-8").read() for p in LICENCES)
    licences = "The faces in this page:\n'Pelomar Arial' is Liberation Sans Bold, 'Pelomar Tahoma' is Wine's Tahoma.\n\n" + licences
    page = (page.replace("@ARIAL_BOLD@", woff2(ARIAL_BOLD))
                .replace("@TAHOMA@", woff2(TAHOMA))
                .replace("@LICENCES@", licences.replace("--", "- -")))
    page = page.replace("@PELOMAR_JS@", inline(open(script, encoding="utf-8").read()))
    page = page.replace("@PELOMAR_WASM@", base64.b64encode(open(wasm, "rb").read()).decode("ascii"))
    fallback = inline(open(sys.argv[5], encoding="utf-8").read()) if len(sys.argv) > 5 else ""
    page = page.replace("@PELOMAR_SCRIPT_JS@", fallback)
    open(output, "w", encoding="utf-8").write(page)


main()

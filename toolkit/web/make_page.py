#!/usr/bin/python3
"""Makes the one offline page: the program's script (with its WebAssembly
inside) and the two faces it uses, cut to the characters of Western
languages, inlined into page.html, with the faces' licences.
    make_page.py PAGE_TEMPLATE PELOMAR_JS OUTPUT"""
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
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return base64.b64encode(out.getvalue()).decode("ascii")


def hhea_overrides(path):
    """Ascent and descent in percent of the em, as the desktop builds use them."""
    font = TTFont(path)
    em = font["head"].unitsPerEm
    hhea = font["hhea"]
    return "%.2f" % (100.0 * hhea.ascent / em), "%.2f" % (100.0 * -hhea.descent / em)


def main():
    template, script, output = sys.argv[1:4]
    page = open(template, encoding="utf-8").read()
    ascent, descent = hhea_overrides(TAHOMA)
    licences = "\n\n".join(open(p, encoding="utf-8").read() for p in LICENCES)
    licences = "The faces in this page:\n'Pelomar Arial' is Liberation Sans Bold, 'Pelomar Tahoma' is Wine's Tahoma.\n\n" + licences
    page = (page.replace("@ARIAL_BOLD@", woff2(ARIAL_BOLD))
                .replace("@TAHOMA@", woff2(TAHOMA))
                .replace("@TAHOMA_ASCENT@", ascent)
                .replace("@TAHOMA_DESCENT@", descent)
                .replace("@LICENCES@", licences.replace("--", "- -")))
    js = open(script, encoding="utf-8").read()
    if "</script" in js:
        js = js.replace("</script", "<\\/script")
    page = page.replace("@PELOMAR_JS@", js)
    open(output, "w", encoding="utf-8").write(page)


main()

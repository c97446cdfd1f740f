#!/usr/bin/python3
"""What a screen reader sees of the running program, through AT-SPI with
pyatspi, the client library Orca is built on. Run by tests/atspi.sh, which
starts the program on a private display and accessibility bus.
    atspi_check.py SCALE
Prints one line a check and exits with the number of failures."""
import json
import os
import re
import sys
import time

import pyatspi

import atspi_common
from atspi_common import check, find_app
from gi.repository import GLib

# "full": the full-screen view under a window manager, at scale 1.
full_view = len(sys.argv) > 1 and sys.argv[1] == "full"
scale = 1.0 if full_view or len(sys.argv) < 2 else float(sys.argv[1])
app = find_app("Pelomar")
check(app is not None, "the program is on the accessibility bus as Pelomar")
if app is None:
    sys.exit(1)
frame = app.getChildAtIndex(0)
check(frame.getRoleName() == "frame", "the window is a frame, not a filler: " + frame.getRoleName())
check(frame.name.startswith("Brasmo - Pelomar - "), "the frame reads the caption: " + frame.name)

if full_view:
    # F11 to the focused window, as a keyboard gives it; the view covers the
    # 1920 x 1080 screen and the form is at min(1920 / 808, 1080 / 711) =
    # 1.519, at x 346: a1, design (88, 58, 35, 30), lies at 346 + 133.7,
    # 88.1, 53 x 46 on the screen, and a screen reader is told so.
    pyatspi.Registry.generateKeyboardEvent(0xFFC8, None, pyatspi.KEY_SYM)
    for _ in range(60):
        f = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if (f.width, f.height) == (1920, 1080):
            break
        time.sleep(0.05)
    check((f.x, f.y, f.width, f.height) == (0, 0, 1920, 1080), "F11: the window covers the screen: %s" % ((f.x, f.y, f.width, f.height),))
    a1 = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    a1 = [t for t in a1 if t.getRoleName() == "text" and t.name.startswith("a1,")]
    e = a1[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS) if a1 else None
    check(e is not None and abs(e.x - 480) <= 1 and abs(e.y - 88) <= 1 and abs(e.width - 53) <= 1 and abs(e.height - 46) <= 1,
          "a screen reader finds a1 where the view draws it: %s" % ((e.x, e.y, e.width, e.height) if e else None,))
    check(a1 and a1[0].description.endswith("F11: volledig scherm"), "its description names F11")
    sys.exit(atspi_common.failures)

children = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
by_role = {}
for c in children:
    by_role.setdefault(c.getRoleName(), []).append(c)
texts = by_role.get("text", [])
labels = by_role.get("label", [])
images = by_role.get("image", [])
check(len(texts) == 18, "18 text boxes, found %d" % len(texts))
check(sorted(l.name for l in labels) == sorted(
    ["Man", "Vrouw", "X", "1", "2", "3", "4", "gen in eicel", "gen in eicel", "gen in spermacel",
     "gen in spermacel", "a1", "b1", "c1", "d1"]), "the static texts and captions read their text")
check(len(images) == 1 and images[0].name == "Kruisingsschema", "the picture is a named graphic")
check(all(t.name and t.description for t in texts), "every box has a name and a description")
named = {t.name.split(",")[0]: t for t in texts}
for caption, cell in [("a1", "a1, Vader, allel a"), ("gen in eicel", "gen in eicel, Linker eicel, allel c")]:
    check(any(t.name == cell for t in texts), "a captioned box's name starts with its caption: " + cell)


def box(name_start):
    for t in texts:
        if t.name.startswith(name_start):
            return t
    raise KeyError(name_start)


# The rows as the tests' table has them (tests/data/boxes.json): each is four
# boxes whose names say their allele, the parent's named by its caption.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "boxes.json"), encoding="utf-8") as f:
    rows = json.load(f)["rows"]
row_boxes = {}
for letter, cells in rows.items():
    row_boxes[letter] = sorted((t for t in texts if re.search(r"\ballel %s\b" % letter, t.name)),
                               key=lambda t: not t.name.startswith(cells[0] + ","))
    check(len(row_boxes[letter]) == 4 and row_boxes[letter][0].name.startswith(cells[0] + ","),
          "row %s is four boxes that name allele %s, the first %s: %s" %
          (letter, letter, cells[0], [t.name for t in row_boxes[letter]]))
a = row_boxes["a"]
free = box("Moeder")

# Every text query at the start, the middle and the end of several texts
# answers, promptly and sensibly.
kinds = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
         pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
         pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]
slowest = 0.0
wrong = []
for content in ["?", "A", "ab cd", "x" * 500 + " " + "y" * 499]:
    free.queryEditableText().setTextContents(content)
    text = free.queryText()
    n = len(content)
    if text.characterCount != n or text.getText(0, -1) != content:
        wrong.append("content %r read back as %r" % (content[:10], text.getText(0, -1)[:10]))
    for offset in sorted({0, n // 2, n}):
        for kind in kinds:
            for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                start = time.time()
                piece, s, e = ask(offset, kind)
                slowest = max(slowest, time.time() - start)
                if not (0 <= s <= e <= n and content[s:e] == piece):
                    wrong.append("%s(%d, %d) on %r gave %r %d %d" % (ask.__name__, offset, kind, content[:10], piece[:10], s, e))
        attrs, s, e = text.getAttributeRun(offset, False)
        if n and (s, e) != (0, n):
            wrong.append("attribute run at %d of %r is %d..%d" % (offset, content[:10], s, e))
        if "language:nl" not in attrs:
            wrong.append("no language nl at %d: %r" % (offset, attrs))
check(not wrong, "every text query answers within its text; the attribute run is the whole text, in Dutch" +
      ("" if not wrong else ": " + "; ".join(wrong[:5])))
check(slowest < 1.0, "every text query answers within a second (slowest %.3f s)" % slowest)
free.queryEditableText().setTextContents("ab cd")
t = free.queryText()
check(t.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)[0] == "ab ", "the word at 0 of 'ab cd' is 'ab '")
check(t.getTextAtOffset(5, pyatspi.TEXT_BOUNDARY_WORD_START)[0] == "cd", "the word at the end of 'ab cd' is 'cd'")
check(t.getTextBeforeOffset(5, pyatspi.TEXT_BOUNDARY_WORD_START)[0] == "ab ", "the word before the last is 'ab '")
check(t.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_CHAR)[0] == "b", "the character at 1 is 'b'")
check(frame.name.startswith("Brasmo"), "the program still answers after every query")

# Typing a letter into a1 raises text-changed on all four cells of row a.
changed = set()


def on_change(event):
    changed.add(event.source.name)


def type_a():
    a[0].queryEditableText().insertText(0, "A", 1)
    return False


pyatspi.Registry.registerEventListener(on_change, "object:text-changed")
GLib.timeout_add(300, type_a)
GLib.timeout_add(2500, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_change, "object:text-changed")
check(all(c.queryText().getText(0, -1) == "A" for c in a), "the letter reached all four cells of row a")
check({c.name for c in a} <= changed, "text-changed came from all four cells of row a: %d of 4" %
      len({c.name for c in a} & changed))

# The screen rectangles are in the screen's own pixels, at any scale.
ext = a[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(abs(ext.width - 35 * scale) <= 2 and abs(ext.height - 30 * scale) <= 2,
      "a1 measures 35 x 30 design pixels at scale %g on screen: %d x %d" % (scale, ext.width, ext.height))
r = a[0].queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
check(ext.x <= r[0] < ext.x + ext.width and ext.y <= r[1] < ext.y + ext.height and r[3] > 10 * scale,
      "the first letter's rectangle lies in its box: %s in %s" % (r, (ext.x, ext.y, ext.width, ext.height)))

# Window-relative rectangles are the screen's, moved by the window's place:
# the window at (0, 0) with its own size, every box where it stands in it.
screen_frame = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
window_frame = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
check((window_frame.x, window_frame.y, window_frame.width, window_frame.height) ==
      (0, 0, screen_frame.width, screen_frame.height),
      "the window relative to itself: %s, on screen %s" % (
          (window_frame.x, window_frame.y, window_frame.width, window_frame.height),
          (screen_frame.x, screen_frame.y, screen_frame.width, screen_frame.height)))
# On the 1920 x 1080 screen without a window manager: at scale 1.5 the
# window fits 1080 / 1.5 = 720 logical pixels less the reference frame's 34.
k = min(scale, (1080 / scale - 34) / 711 * scale)
check(abs(screen_frame.width - 808 * k) <= 2 and abs(screen_frame.height - 711 * k) <= 2,
      "the window's client area is 808 x 711 design pixels at %.3f: %d x %d" % (k, screen_frame.width,
                                                                                screen_frame.height))
moved = []
for t in texts:
    on_screen = t.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    in_window = t.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    if (in_window.x, in_window.y, in_window.width, in_window.height) != (
            on_screen.x - screen_frame.x, on_screen.y - screen_frame.y, on_screen.width, on_screen.height):
        moved.append("%s: %s" % (t.name.split(",")[0], (in_window.x, in_window.y, in_window.width, in_window.height)))
check(not moved, "every box's window-relative rectangle is its screen rectangle moved by the window's place" +
      ("" if not moved else ": " + "; ".join(moved[:3])))

# The picture's action clears every cell, as its double-click does.
action = images[0].queryAction()
names = [action.getName(i) for i in range(action.nActions)]
check(action.nActions >= 1, "the picture has an action: %s" % names)
action.doAction(0)
time.sleep(0.3)
check(all(c.queryText().getText(0, -1) == "" for c in a), "the picture's action empties the cells")
check(free.queryText().getText(0, -1) == "ab cd", "and leaves the free text field")
sys.exit(atspi_common.failures)

#!/usr/bin/python3
"""The program in a Wayland session, as a screen reader sees it through
AT-SPI (pyatspi): its window's client size, and linking and clearing through
the boxes' and the picture's own interfaces. Run by tests/wayland.sh.
    wayland_check.py WIDTH HEIGHT
WIDTH x HEIGHT is the client size expected in the screen's pixels; 0 0 skips
that check. Prints one line a check and exits with the number of failures."""
import sys
import time

import pyatspi

import atspi_common
from atspi_common import check, find_app

width, height = int(sys.argv[1]), int(sys.argv[2])
app = find_app("Pelomar", 30)
check(app is not None, "the program is on the accessibility bus as Pelomar")
if app is None:
    sys.exit(1)
frame = app.getChildAtIndex(0)
if width:
    e = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    check(abs(e.width - width) <= 1 and abs(e.height - height) <= 1,
          "the client area is %d x %d: %d x %d" % (width, height, e.width, e.height))

texts = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
by_name = {t.name.split(",")[0]: t for t in texts if t.getRoleName() == "text"}
c3 = next(t for t in texts if t.getRoleName() == "text" and t.name.startswith("Kind 1, allel c"))
row_c = [t for t in texts if t.getRoleName() == "text" and ("allel c" in t.name)]
check(len(row_c) == 4, "row c has four boxes: %d" % len(row_c))
c3.queryEditableText().setTextContents("x")
time.sleep(0.3)
check(all(t.queryText().getText(0, -1) == "x" for t in row_c), "x set into c3 reaches all four cells of row c")
images = [t for t in texts if t.getRoleName() == "image"]
images[0].queryAction().doAction(0)
time.sleep(0.3)
check(all(t.queryText().getText(0, -1) == "" for t in row_c), "the picture's action empties them")
sys.exit(atspi_common.failures)

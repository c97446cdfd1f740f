#!/usr/bin/python3
"""Holds the picture a platform shows against its reference image.
    compare.py REFERENCE.png SHOWN [--at X,Y] [--skip RRGGBB] [--diff DIFF.png]
SHOWN is an image file (PNG, PPM, BMP) of the screen or of the picture
alone; --at gives where the picture's top-left device pixel lies in it;
pixels of SHOWN in the --skip colour (the controls lying on the picture,
painted over by the caller) are left out.
Equal, or within one level a channel (where a platform's blending rounds),
passes. Otherwise it prints how many pixels differ and by how much at most,
writes DIFF.png (the reference in grey, the differing pixels in red) and
exits 1."""
import argparse
import sys

from PIL import Image, ImageChops


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reference")
    parser.add_argument("shown")
    parser.add_argument("--at", default="0,0")
    parser.add_argument("--skip")
    parser.add_argument("--diff")
    args = parser.parse_args()
    reference = Image.open(args.reference).convert("RGB")
    shown = Image.open(args.shown).convert("RGB")
    x0, y0 = (int(v) for v in args.at.split(","))
    width, height = reference.size
    if x0 < 0 or y0 < 0 or x0 + width > shown.width or y0 + height > shown.height:
        print(f"{args.shown}: {shown.width} x {shown.height} cannot hold the {width} x {height} picture at {x0},{y0}")
        return 1
    shown = shown.crop((x0, y0, x0 + width, y0 + height))
    # The largest of the three channels' differences, pixel by pixel.
    r, g, b = ImageChops.difference(reference, shown).split()
    largest = ImageChops.lighter(ImageChops.lighter(r, g), b)
    off = largest.point(lambda v: 255 if v > 1 else 0)
    if args.skip:
        key = tuple(int(args.skip[i:i + 2], 16) for i in (0, 2, 4))
        r, g, b = shown.split()
        keyed = ImageChops.multiply(ImageChops.multiply(r.point(lambda v: 255 if v == key[0] else 0),
                                                        g.point(lambda v: 255 if v == key[1] else 0)),
                                    b.point(lambda v: 255 if v == key[2] else 0))
        off = ImageChops.subtract(off, keyed)
    differing = off.histogram()[255]
    if not differing:
        print(f"{args.shown}: the {width} x {height} picture equals {args.reference} within one level a channel")
        return 0
    print(f"{args.shown}: {differing} of {width * height} pixels differ from {args.reference}"
          f" by more than one level (at most {largest.getextrema()[1]})")
    if args.diff:
        grey = reference.convert("L").point(lambda v: v // 2 + 128).convert("RGB")
        grey.paste((255, 0, 0), mask=off)
        grey.save(args.diff)
        print(f"difference image: {args.diff}")
    return 1


sys.exit(main())

#!/usr/bin/python3
"""Makes the site: a folder that works copied as it is to any static web
server, at its root or under any path. index.html and the service worker
sw.js keep their names; every other file is named by its content
(name.HASH.ext), so that a server may keep it in caches for good, and has
a .br and a .gz copy beside it where they are smaller. The parts are the
single page's (make_page.py): the program's script and WebAssembly, the
same program compiled to JavaScript (fetched only where WebAssembly may
not be used), the two faces; and the web app's manifest and icons.
    make_site.py [--version V] PELOMAR_JS PELOMAR_WASM PELOMAR_SCRIPT_JS ICON_FOLDER OUTPUT_FOLDER
The version (the project's) is written into the start script: a new
version is a new build even where nothing else changed."""
import gzip
import hashlib
import json
import os
import shutil
import sys

import brotli

from make_page import BODY, DESCRIPTION, HERE, ARIAL_BOLD, TAHOMA, attribute, face_metrics, licences, read, woff2

# The window's colour, the form's background (system colour "button face").
WINDOW_COLOUR = "#F0F0F0"
# What the page may load and run: its own files only, and its own
# WebAssembly compiled. The server may send the same as a header
# (README.md, "Pelomar on a school's web server").
CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; font-src 'self'; "
       "img-src 'self' data:; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
       "object-src 'none'; base-uri 'self'; form-action 'none'")


class Site:
    def __init__(self, folder):
        self.folder = folder
        self.files = []  # the names written, in order

    def write(self, name, data):
        """Writes a file as it is named, with its compressed copies."""
        if isinstance(data, str):
            data = data.encode("utf-8")
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        # Compressed copies only where they save bytes (not for WOFF2 or
        # PNG), byte for byte the same on every build.
        br = brotli.compress(data, quality=11)
        gz = gzip.compress(data, compresslevel=9, mtime=0)
        for suffix, packed in ((".br", br), (".gz", gz)):
            if len(packed) < len(data):
                with open(path + suffix, "wb") as f:
                    f.write(packed)
        self.files.append(name)
        return name

    def hashed(self, stem, ext, data):
        """Writes a file named by its content: stem.HASH.ext."""
        if isinstance(data, str):
            data = data.encode("utf-8")
        return self.write(f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}.{ext}", data)


def main():
    args = sys.argv[1:]
    version = ""
    if args[:1] == ["--version"]:
        version, args = args[1], args[2:]
    script, wasm, twin, icons, folder = args
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    site = Site(folder)

    program = site.hashed("pelomar", "js", read(script))
    wasm_file = site.hashed("pelomar", "wasm", open(wasm, "rb").read())
    twin_file = site.hashed("pelomar-script", "js", read(twin))
    arial = site.hashed("arial-bold", "woff2", woff2(ARIAL_BOLD))
    tahoma = site.hashed("tahoma", "woff2", woff2(TAHOMA))
    css = site.hashed("pelomar", "css", read(os.path.join(HERE, "page.css")))
    licence_file = site.hashed("licences", "txt", licences())
    icon = {name: site.hashed("icon-" + name, "png", open(os.path.join(icons, name + ".png"), "rb").read())
            for name in ("180", "192", "512-maskable")}

    files = {"version": version, "wasm": wasm_file, "twin": twin_file, "faces": [arial, tahoma]}
    start = (f"var Module = {{ files: {json.dumps(files)}, faces: {face_metrics()} }};\n"
             + read(os.path.join(HERE, "site.js")) + read(os.path.join(HERE, "start.js")))
    start_file = site.hashed("start", "js", start)

    manifest = site.hashed("manifest", "json", json.dumps({
        "name": "Pelomar",
        "short_name": "Pelomar",
        "description": DESCRIPTION,
        "lang": "nl",
        "dir": "ltr",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "theme_color": WINDOW_COLOUR,
        "background_color": WINDOW_COLOUR,
        "icons": [
            {"src": icon["192"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": icon["512-maskable"], "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
            {"src": icon["180"], "sizes": "180x180", "type": "image/png", "purpose": "any"},
        ],
    }, ensure_ascii=False, indent=1))

    page = read(os.path.join(HERE, "site.html"))
    for key, value in {"CSP": CSP, "DESCRIPTION": attribute(DESCRIPTION), "BODY": BODY,
                       "THEME": WINDOW_COLOUR, "MANIFEST": manifest, "ICON_192": icon["192"],
                       "ICON_180": icon["180"], "LICENCES": licence_file, "WASM": wasm_file, "ARIAL": arial,
                       "TAHOMA": tahoma, "CSS": css, "START": start_file, "PROGRAM": program}.items():
        page = page.replace(f"@{key}@", value)
    # The build is named by everything it holds: the page and the names of
    # the other files, which name their contents. A new build, a new worker.
    build = hashlib.sha256((page + " ".join(site.files)).encode()).hexdigest()[:10]
    page = page.replace("@BUILD@", build)
    if "@" in page:
        sys.exit("make_site.py: a placeholder of site.html is left")
    site.write("index.html", page)

    # Every file, but the twin, is fetched at install; the licences are read
    # by people, not by the page.
    precached = [f for f in site.files if f not in (twin_file, licence_file)]
    worker = (read(os.path.join(HERE, "sw.js")).replace("@BUILD@", build)
              .replace("@FILES@", json.dumps(precached)).replace("@LATER@", json.dumps([twin_file])))
    site.write("sw.js", worker)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the browser game's site from a web build: the page (served at /play), the program,
the game's files and its font subset, each named by its content hash, each beside its
brotli and gzip forms, and a service worker that keeps them.

  web-site.py --build BUILD_DIR --source SOURCE_TREE --out SITE_DIR
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The letters players type in names, beside the game's own texts (Basic Latin, Latin-1,
# Latin Extended-A, Cyrillic, general punctuation).
NAME_LETTERS = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x400, 0x4FF), (0x2010, 0x2027), (0x20AC, 0x20AC)]
FONT_SOURCES = ["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"]
# Where the game looks for its font and its files in the page's file system.
FONT_PATH = "/usr/share/fonts/NotoSansCJK-Regular.otf"
ASSET_ROOT = "/game/assets/"
URL_ROOT = "/play/"


def hashed_name(stem, ext, data):
    return "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:16], ext)


class Site:
    def __init__(self, out):
        self.out = out
        self.files = []  # names written, for the service worker

    def write(self, name, data, compress=True):
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(data)
        if compress:
            with open(os.path.join(self.out, name + ".gz"), "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
            if shutil.which("brotli"):
                subprocess.run(["brotli", "-f", "-q", "11", "-o", os.path.join(self.out, name + ".br"),
                                os.path.join(self.out, name)], check=True)
        return URL_ROOT + name

    def add(self, stem, ext, data):
        name = hashed_name(stem, ext, data)
        self.files.append(URL_ROOT + name)
        return self.write(name, data)


def text_characters(source):
    with open(os.path.join(source, "assets", "localization.json"), encoding="utf-8") as f:
        table = json.load(f)
    letters = set()

    def walk(value):
        if isinstance(value, str):
            letters.update(value)
        elif isinstance(value, dict):
            for item in value.values():
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    walk(table)
    for low, high in NAME_LETTERS:
        letters.update(chr(c) for c in range(low, high + 1))
    # Digits and signs the game draws itself (scores, times).
    letters.update("0123456789+-×:.,%/!?#()")
    return "".join(sorted(c for c in letters if c >= " "))


def font_subset(source):
    font = next((path for path in FONT_SOURCES if os.path.exists(path)), None)
    if not font:
        sys.exit("web-site: no Noto Sans CJK font (install fonts-noto-cjk)")
    with tempfile.TemporaryDirectory() as scratch:
        letters = os.path.join(scratch, "letters.txt")
        with open(letters, "w", encoding="utf-8") as f:
            f.write(text_characters(source))
        out = os.path.join(scratch, "font.otf")
        subprocess.run(["pyftsubset", font, "--font-number=0", "--text-file=" + letters, "--output-file=" + out,
                        "--layout-features=*", "--no-hinting", "--desubroutinize"], check=True)
        with open(out, "rb") as f:
            return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--icons", help="the game's painted icons (a desktop build's icons/)")
    args = parser.parse_args()

    page_dir = os.path.join(args.source, "platform", "web", "page")
    staging = args.out + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    site = Site(staging)

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    wasm = site.add("mergetide", ".wasm", read(os.path.join(args.build, "mergetide.wasm")))
    program = read(os.path.join(args.build, "mergetide.js"))
    program_url = site.add("mergetide", ".js", program)

    assets = []
    asset_dir = os.path.join(args.source, "assets")
    for name in sorted(os.listdir(asset_dir)):
        data = read(os.path.join(asset_dir, name))
        stem, ext = os.path.splitext(name)
        assets.append([site.add(stem, ext, data), ASSET_ROOT + name])
    assets.append([site.add("font", ".otf", font_subset(args.source)), FONT_PATH])

    icon_urls = []
    icons = []
    for size in (128, 256):
        icon = os.path.join(args.icons or "", "%dx%d" % (size, size), "mergetide.png")
        if args.icons and os.path.exists(icon):
            url = site.add("icon-%d" % size, ".png", read(icon))
            icon_urls.append(url)
            icons.append({"src": url, "sizes": "%dx%d" % (size, size), "type": "image/png"})
    manifest = {
        "name": "Mergetide",
        "short_name": "Mergetide",
        "start_url": "/play",
        "scope": "/play",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#0b3d5c",
        "theme_color": "#0b3d5c",
        "icons": icons,
    }
    manifest_url = site.add("manifest", ".webmanifest", json.dumps(manifest, indent=1).encode())

    files = {"wasm": wasm, "js": program_url, "assets": assets}
    page = read(os.path.join(page_dir, "page.js")).decode().replace("@FILES@", json.dumps(files))
    page_url = site.add("page", ".js", page.encode())
    style_url = site.add("play", ".css", read(os.path.join(page_dir, "play.css")))
    html = read(os.path.join(page_dir, "play.html")).decode()
    html = (html.replace("@STYLE@", style_url).replace("@PAGE@", page_url)
            .replace("@MANIFEST@", manifest_url).replace("@ICON@", icon_urls[0] if icon_urls else ""))
    site.write("play.html", html.encode())

    # The service worker keeps this build's files; its own text changes with every build.
    worker = read(os.path.join(page_dir, "sw.js")).decode()
    build_id = hashlib.sha256("\n".join(site.files).encode()).hexdigest()[:16]
    worker = worker.replace("@BUILD@", build_id).replace("@FILES@", json.dumps(site.files))
    site.write("sw.js", worker.encode())

    shutil.rmtree(args.out, ignore_errors=True)
    os.rename(staging, args.out)
    total = sum(os.path.getsize(os.path.join(args.out, n)) for n in os.listdir(args.out) if n.endswith(".br"))
    print("web-site: wrote %s (%d files, %.1f MB brotli in all)" % (args.out, len(site.files) + 2, total / 1e6))


if __name__ == "__main__":
    main()

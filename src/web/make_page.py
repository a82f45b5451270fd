#!/usr/bin/python3
"""Builds heikousen.html, the lesson as one self-contained page.

Inlines the module (its loader and its WebAssembly as base64), the shell's
script and style, the two letter pictures and WOFF2 subsets of the Debian
faces, cut to the glyphs of the lesson's fixed texts. The page's own
Content-Security-Policy lets nothing but its two inline blocks run or style,
and fonts and pictures come only from data: addresses, so the page can make
no request of any kind.

With --site it also writes a folder for a web host: the same page as
index.html, a web app manifest with the program's icons and a service
worker (sw.js) that keeps them for use offline; that page's policy also
lets it load its manifest, icons and worker from its own folder.

Run by /usr/bin/python3 (Debian's fontTools and brotli).
"""
import argparse
import base64
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# The files of the substitute faces the lesson names (its layout's "faces"),
# each built into the page under the family the lesson gives it:
# substitute -> (fontconfig pattern, fallback path, CSS weight).
FACE_FILES = {
    "IPAPGothic": ("IPAPGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 400),
    "IPAPMincho": ("IPAPMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf", 400),
    # The textbook texts are all bold; Klee One's heaviest weight is SemiBold.
    "Klee One": ("Klee One:style=SemiBold", "/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf", 700),
}


def font_file(pattern, fallback):
    try:
        path = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True,
                              check=True).stdout.strip()
        if path and os.path.exists(path) and os.path.basename(path) == os.path.basename(fallback):
            return path
    except (OSError, subprocess.CalledProcessError):
        pass
    if os.path.exists(fallback):
        return fallback
    sys.exit(f"make_page: FAILED: the face {pattern} is not installed (fonts-ipafont-*, fonts-klee)")


def lesson_texts(module_js):
    """Every text the lesson shows at some point, read from the module under
    Node: the inventory's captions, the overlay letters, the measures' digits
    and the lesson's own texts (src/lesson/texts.h)."""
    script = r"""
      const create = require(process.argv[1]);
      const fs = require('fs');
      const wasm = fs.readFileSync(process.argv[1].replace(/\.js$/, '.wasm'));
      create({ wasmBinary: wasm }).then((M) => {
        M._web_start();
        process.stdout.write(M.UTF8ToString(M._web_layout()) + '\n' + M.UTF8ToString(M._web_changes()));
      });
    """
    out = subprocess.run(["node", "-e", script, module_js], capture_output=True, text=True, check=True).stdout
    return out


def glyph_text(module_js):
    text = lesson_texts(module_js)
    # The lesson's own texts: the title, the prompt, the messages.
    with open(os.path.join(ROOT, "src/lesson/texts.h"), encoding="utf-8") as f:
        text += f.read()
    for name in ("page.html", "shell.js"):
        with open(os.path.join(HERE, name), encoding="utf-8") as f:
            text += f.read()
    text += "".join(chr(c) for c in range(0x20, 0x7F))
    text += "0123456789°∠＝＋―：名前"
    return "".join(sorted(set(ch for ch in text if ch >= " ")))


def woff2_subset(path, text):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.hinting = False
    options.notdef_outline = True
    font = TTFont(path, lazy=False)
    s = subset.Subsetter(options)
    s.populate(text=text)
    s.subset(font)
    # The line the desktop's toolkit gives the face, as Windows does: its
    # ascent and descent from the OS/2 table's Windows metrics. Browsers take
    # the horizontal header's, which for the IPA faces is a shorter line.
    os2, hhea = font["OS/2"], font["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = os2.usWinAscent, -os2.usWinDescent, 0
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def data_url(kind, data):
    return f"data:{kind};base64," + base64.b64encode(data).decode("ascii")


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


# The icons a home screen or an install dialog picks from (packaging/icons/).
SITE_ICONS = (48, 64, 128, 256)
# Registers the worker once the page has loaded; a page opened from a file,
# or where workers are not allowed, simply runs without it.
SITE_SCRIPT = """'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => { navigator.serviceWorker.register('sw.js').catch(() => {}); });
}
"""


def desktop_entry(key):
    """A Japanese value of the program's desktop entry (its name, its comment)."""
    with open(os.path.join(ROOT, "packaging/jp.heikousen.heikousen.desktop"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "[ja]="):
                return line.split("=", 1)[1].strip()
    sys.exit("make_page: FAILED: no %s[ja] in the desktop entry" % key)


def csp_of(script_hashes, style, site):
    """Nothing may be fetched, framed, submitted or connected to; the inline
    blocks run by their hashes, and WebAssembly may be compiled. Images come
    only from the page itself (the still of the raster is an object of the
    page's own memory). On a web
    host the page may also take its manifest, icons and worker from its own
    folder."""
    return "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(script_hashes) + " 'wasm-unsafe-eval'",
        "style-src " + sha256(style),
        "img-src data: blob:" + (" 'self'" if site else ""),
        "font-src data:",
    ] + (["manifest-src 'self'", "worker-src 'self'"] if site else []) + [
        "base-uri 'none'",
        "form-action 'none'",
    ])


def write_site(folder, template, style, script, ground):
    os.makedirs(os.path.join(folder, "icons"), exist_ok=True)
    icons = []
    for size in SITE_ICONS:
        name = "icons/heikousen-%d.png" % size
        shutil.copyfile(os.path.join(ROOT, "packaging", name), os.path.join(folder, name))
        icons.append({"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png"})
    shutil.copyfile(os.path.join(ROOT, "packaging/icons/heikousen.svg"), os.path.join(folder, "icons/heikousen.svg"))
    icons.append({"src": "icons/heikousen.svg", "sizes": "any", "type": "image/svg+xml"})
    title = desktop_entry("Name")
    manifest = {
        "name": title, "short_name": title, "description": desktop_entry("Comment"), "lang": "ja",
        "start_url": "./", "scope": "./", "display": "standalone",
        "background_color": ground, "theme_color": ground, "icons": icons,
    }
    manifest_text = json.dumps(manifest, ensure_ascii=False, indent=1) + "\n"

    head = ('<link rel="manifest" href="manifest.webmanifest">\n'
            '<link rel="icon" href="icons/heikousen.svg" type="image/svg+xml">\n'
            '<link rel="apple-touch-icon" href="icons/heikousen-256.png">\n'
            '<meta name="theme-color" content="%s">\n' % ground)
    page = (template.replace("@CSP@", csp_of([sha256(script), sha256(SITE_SCRIPT)], style, True))
            .replace("</head>", head + "</head>")
            .replace("</body>", "<script>" + SITE_SCRIPT + "</script>\n</body>")
            .replace("@STYLE@", style).replace("@SCRIPT@", script))
    files = {"index.html": page, "manifest.webmanifest": manifest_text}
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    # The worker's cache is named after everything it keeps.
    kept = ["./", "manifest.webmanifest"] + [i["src"] for i in icons]
    digest = hashlib.sha256(page.encode("utf-8") + manifest_text.encode("utf-8"))
    for i in icons:
        with open(os.path.join(folder, i["src"]), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(kept))
    with open(os.path.join(folder, "sw.js"), "w", encoding="utf-8", newline="\n") as f:
        f.write(worker)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True, help="the module's loader (lesson_web.js), its .wasm beside it")
    ap.add_argument("--out", required=True)
    ap.add_argument("--site", help="a folder for a web host: the page as index.html, its manifest, icons and worker")
    args = ap.parse_args()

    with open(args.module, encoding="utf-8") as f:
        loader = f.read()
    with open(re.sub(r"\.js$", ".wasm", args.module), "rb") as f:
        wasm = f.read()

    text = glyph_text(args.module)
    layout = json.loads(lesson_texts(args.module).split("\n", 1)[0])
    built = {}
    for face in layout["faces"].values():
        if face["substitute"] not in FACE_FILES:
            sys.exit(f"make_page: FAILED: no file known for the face {face['substitute']}")
        built[face["builtIn"]] = FACE_FILES[face["substitute"]]
    faces = []
    for family, (pattern, fallback, weight) in sorted(built.items()):
        woff2 = woff2_subset(font_file(pattern, fallback), text)
        faces.append(
            "@font-face{font-family:\"%s\";src:url(%s) format(\"woff2\");font-weight:%d;font-style:normal;}"
            % (family, data_url("font/woff2", woff2), weight))

    pictures = []
    for name in ("ell.svg", "em.svg"):
        with open(os.path.join(ROOT, "assets", name), "rb") as f:
            pictures.append(data_url("image/svg+xml", f.read()))

    with open(os.path.join(HERE, "shell.css"), encoding="utf-8") as f:
        style = "\n".join(faces) + "\n" + f.read()
    with open(os.path.join(HERE, "shell.js"), encoding="utf-8") as f:
        shell = f.read()
    script = ("\n" + loader + "\n" + "var LESSON_WASM=" + json.dumps(base64.b64encode(wasm).decode("ascii")) + ";\n" +
              "var LESSON_PICTURES=" + json.dumps(pictures) + ";\n" + shell)
    if "</script" in script.lower() or "</style" in style.lower():
        sys.exit("make_page: FAILED: a closing tag inside an inline block")

    with open(os.path.join(HERE, "page.html"), encoding="utf-8") as f:
        template = f.read()
    page = template.replace("@CSP@", csp_of([sha256(script)], style, False)).replace("@STYLE@", style).replace(
        "@SCRIPT@", script)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    if args.site:
        write_site(args.site, template, style, script, layout["window"]["ground"])


if __name__ == "__main__":
    main()

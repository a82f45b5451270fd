#!/usr/bin/python3
"""Builds heikousen.html, the lesson as one self-contained page.

Inlines the module (its loader and its WebAssembly as base64), the shell's
script and style, the two letter pictures and WOFF2 subsets of the Debian
faces, cut to the glyphs of the lesson's fixed texts. The page's own
Content-Security-Policy lets nothing but its two inline blocks run or style,
and fonts and pictures come only from data: addresses, so the page can make
no request of any kind.

Run by /usr/bin/python3 (Debian's fontTools and brotli).
"""
import argparse
import base64
import hashlib
import io
import json
import os
import re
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True, help="the module's loader (lesson_web.js), its .wasm beside it")
    ap.add_argument("--out", required=True)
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

    # Nothing may be fetched, framed, submitted or connected to; the two
    # inline blocks run by their hashes, and WebAssembly may be compiled.
    csp = "; ".join([
        "default-src 'none'",
        "script-src " + sha256(script) + " 'wasm-unsafe-eval'",
        "style-src " + sha256(style),
        "img-src data:",
        "font-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])

    with open(os.path.join(HERE, "page.html"), encoding="utf-8") as f:
        page = f.read()
    page = page.replace("@CSP@", csp).replace("@STYLE@", style).replace("@SCRIPT@", script)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()

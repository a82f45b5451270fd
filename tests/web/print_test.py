"""Printing from the page: the name dialog, then the browser's printing,
read back with poppler's tools: Chromium's and Firefox's print to PDF,
on the page's own landscape sheet and on portrait sheets the browser may
hand it instead, and WebKitGTK's own print operation (webkit_print.py) on a
portrait sheet, as Safari prints. Each page holds the whole window, its
aspect kept, with the marks, the strokes, the grid and the name where the
window has them; the raster goes to the printer as an enlarged still image,
crisp at the printer's resolution and never a black or blank canvas."""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

import engines
from harness import (GRID, MEMO, PRINT, WINDOW_H, WINDOW_W, PageTest, Shot, click_element, describe, is_blue, is_dark,
                     is_grid_grey, is_red, is_rgb, is_white, needs, settle, shot, wait_for, PAGE)


def window_on_page(image):
    """Where the window's green lies on the rendered page: its left, top and scale."""
    rgb = image.convert("RGB")
    px = rgb.load()
    w, h = rgb.size
    xs, ys = [], []
    for y in range(0, h, 3):
        for x in range(0, w, 3):
            if is_rgb(px[x, y], 192, 255, 192, 6):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise AssertionError("no window on the page")
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    return left, top, (right - left + 3) / WINDOW_W, (bottom - top + 3) / WINDOW_H


A4_PORTRAIT = (8.27, 11.69)  # inches
LETTER_PORTRAIT = (8.5, 11.0)

def is_printed_grey(c):
    """The grid's grey, or its edge blended with white where the sheet's
    scale puts a line between two dots."""
    return max(c[:3]) - min(c[:3]) < 8 and 150 < c[0] < 236


# What the printed window must show, in canvas pixels after draw_and_print().
PRINTED = [
    ("mark of c", (310, 350), is_red),
    ("mark of a", (581, 156), is_blue),
    ("mark of b", (481, 494), is_blue),
    ("line l", (100, 150), is_dark),
    ("memo stroke", (210, 262), is_red),
    ("grid", (125, 62), is_printed_grey),
    ("empty canvas", (37, 337), is_white),
]


def read_pdf(pdf):
    """The PDF's `pdfinfo`, its images' sizes and its first page at 192 dpi."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "page.pdf")
        with open(path, "wb") as f:
            f.write(pdf)
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
        images = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True, check=True).stdout
        sizes = [tuple(int(v) for v in line.split()[3:5]) for line in images.splitlines()[2:]]
        subprocess.run(["pdftoppm", "-r", "192", "-png", "-singlefile", "-f", "1", "-l", "1", path,
                        os.path.join(tmp, "page")], check=True)
        image = Image.open(os.path.join(tmp, "page.png"))
        image.load()
    return info, sizes, image


def check_printed_page(test, pdf, name, landscape=None):
    """One page holding the whole window with what PRINTED lists and the name."""
    info, sizes, image = read_pdf(pdf)
    Shot(image).save(name)
    test.assertRegex(info, r"(?m)^Pages:\s+1$", info)
    size = re.search(r"(?m)^Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    test.assertIsNotNone(size, info)
    if landscape is not None:
        test.assertEqual(float(size.group(1)) > float(size.group(2)), landscape, "the sheet: " + size.group(0))
    # The raster goes to the printer as an image enlarged four times (an
    # engine may resample it a little to its own resolution).
    test.assertTrue(any(abs(w - 802 * 4) < 32 and abs(h - 626 * 4) < 32 for w, h in sizes),
                    "no enlarged still of the raster: %s" % sizes)
    left, top, sx, sy = window_on_page(image)
    page_w, page_h = image.size
    # Cut at a side, the window's green would be narrower than its height says.
    test.assertAlmostEqual(sx, sy, delta=0.02, msg="the window is cut or its aspect changed on the page")
    test.assertLess(abs((page_w - WINDOW_W * sx) / 2 - left), 4, "the window is not centred across the page")
    test.assertTrue(left > 0 and top > 0 and left + WINDOW_W * sx < page_w and top + WINDOW_H * sy < page_h,
                    "the window runs off the page")
    test.assertTrue(WINDOW_W * sx > page_w * 0.85 or WINDOW_H * sy > page_h * 0.85,
                    "the window does not fill the sheet's width or height")
    s = Shot(image, sx, (left, top))
    for what, (x, y), check in PRINTED:
        with test.subTest(what):
            c = s.canvas(x, y)
            if check is is_printed_grey:  # a 1 px line, wherever the sheet's scale puts it
                c = next((s.canvas(x + dx / 4, y) for dx in range(-6, 7) if check(s.canvas(x + dx / 4, y))), c)
            test.assertTrue(check(c), "%s at canvas %d,%d is %s on the page" % (what, x, y, describe(c)))
    # The window's corners: the heading at the top left, "終了" at the bottom right.
    test.assertGreater(s.count_client(10, 10, 150, 28, lambda c: not is_rgb(c, 192, 255, 192, 10)), 200,
                       "no heading on the page")
    test.assertLess(s.darkest_client(824, 640, 81, 33), 100, "no 終了 button on the page")
    # The name label in the canvas's top-left corner: dark text on white.
    test.assertGreater(s.count_canvas(8, 8, 60, 16, is_dark), 20, "no name on the page")
    test.assertEqual(s.count_canvas(80, 8, 60, 16, is_dark), 0, "the name runs on past its text")
    return s


class Printing(PageTest):
    def draw_and_print(self):
        # The page calls the browser's print(); here it hands the job to the
        # PDF printer instead of a dialog nobody can answer.
        self.driver.execute_script("window.__printed = 0; window.print = () => { window.__printed += 1; };")
        self.input.click_client(*GRID)
        self.input.click_client(*MEMO)
        self.input.drag_canvas((100, 262), (300, 262))  # between two rows of the grid
        self.input.click_client(*PRINT)
        settle(self.driver)
        self.driver.execute_script("const d = document.getElementById('ask'); d.querySelector('input').value = '山田';")
        click_element(self.driver, "#ask button[value=ok]")
        settle(self.driver)
        wait_for(self.driver, lambda: self.driver.execute_script("return window.__printed"), timeout=5,
                 what="印刷 to print")

    def test_one_landscape_page_with_the_window_and_the_name(self):
        needs(self.driver, "print-pdf")
        self.draw_and_print()
        check_printed_page(self, self.driver.print_pdf(), "printed-page", landscape=True)

    def test_a_portrait_sheet_takes_the_whole_window(self):
        needs(self.driver, "print-pdf")
        self.draw_and_print()
        for name, sheet in (("a4", A4_PORTRAIT), ("letter", LETTER_PORTRAIT)):
            with self.subTest(name):
                # Chromium and Firefox turn the sheet as the page asks; either way, all of the window.
                check_printed_page(self, self.driver.print_pdf(sheet), "printed-sheet-" + name)

    def test_the_print_media_alone_shows_what_was_drawn_since(self):
        needs(self.driver, "print-media")
        self.draw_and_print()
        # Drawn after 印刷; printed by the browser's own menu, which the page may not hear of.
        self.input.drag_canvas((100, 412), (300, 412))
        settle(self.driver)
        time.sleep(0.6)
        self.driver.print_media(True)
        try:
            settle(self.driver)
            shown = shot(self.driver)
            shown.save("print-media")
            left, top, width = self.driver.execute_script(
                "const r = document.getElementById('window').getBoundingClientRect(); return [r.left, r.top, r.width];")
            s = Shot(shown.image, width / WINDOW_W, (left, top))
            for what, (x, y), check in PRINTED + [("the later stroke", (210, 412), is_red)]:
                with self.subTest(what):
                    c = s.canvas(x, y)
                    self.assertTrue(check(c), "%s at canvas %d,%d is %s in the print media" % (what, x, y, describe(c)))
        finally:
            self.driver.print_media(False)

    def test_a_print_as_the_still_is_being_encoded_prints_the_figure_as_it_is_then(self):
        needs(self.driver, "print-media")
        # The page's background still of the raster is held as the browser
        # encodes it: the encoder is given the raster as it was asked for.
        self.driver.execute_script("""
          window.__held = [];
          const encode = HTMLCanvasElement.prototype.toBlob;
          HTMLCanvasElement.prototype.toBlob = function (done, type) {
            const copy = document.createElement('canvas');
            copy.width = this.width;
            copy.height = this.height;
            copy.getContext('2d').drawImage(this, 0, 0);
            __held.push(() => encode.call(copy, done, type));
          };""")
        self.input.click_client(*MEMO)
        self.input.drag_canvas((100, 262), (300, 262))
        wait_for(self.driver, lambda: self.driver.execute_script("return __held.length"), timeout=5,
                 what="the still to be asked for")
        self.input.drag_canvas((100, 412), (300, 412))
        settle(self.driver)
        # The browser's print starts before the earlier still is ready.
        self.driver.execute_script("window.dispatchEvent(new Event('beforeprint'));")
        self.driver.print_media(True)
        try:
            self.driver.execute_script("for (const f of __held.splice(0)) f();")
            time.sleep(0.5)
            settle(self.driver)
            shown = shot(self.driver)
            shown.save("print-while-encoding")
            left, top, width = self.driver.execute_script(
                "const r = document.getElementById('window').getBoundingClientRect(); return [r.left, r.top, r.width];")
            s = Shot(shown.image, width / WINDOW_W, (left, top))
            for what, (x, y) in (("the first stroke", (210, 262)), ("the stroke drawn last", (210, 412))):
                with self.subTest(what):
                    c = s.canvas(x, y)
                    self.assertTrue(is_red(c), "%s at canvas %d,%d is %s in the print" % (what, x, y, describe(c)))
        finally:
            self.driver.print_media(False)


@unittest.skipUnless(engines.ENGINE == "webkit", "WebKitGTK's own printing")
class WebKitPrinting(unittest.TestCase):
    def test_a_portrait_sheet_takes_the_whole_window_with_the_raster(self):
        if not os.path.exists(PAGE):
            raise unittest.SkipTest("no page at " + PAGE)
        display = engines.Display()
        try:
            with tempfile.TemporaryDirectory() as tmp:
                out = os.path.join(tmp, "page.pdf")
                run = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "webkit_print.py"),
                                      os.path.abspath(PAGE), out, "210", "297"],
                                     env=dict(os.environ, DISPLAY=display.name), capture_output=True, text=True,
                                     timeout=120)
                self.assertEqual(run.returncode, 0, run.stderr[-2000:])
                with open(out, "rb") as f:
                    pdf = f.read()
        finally:
            display.stop()
        check_printed_page(self, pdf, "printed-portrait-a4", landscape=False)


if __name__ == "__main__":
    unittest.main()

"""Printing from the page: the name dialog, then the browser's printing,
here Chromium's print to PDF, read back with poppler's tools: one
landscape page with the whole window on it, the marks, the strokes, the
grid and the name where the window has them, and the raster sent enlarged
so it stays crisp at the printer's resolution."""
import os
import re
import subprocess
import tempfile
import unittest

from PIL import Image

from harness import (GRID, MEMO, PRINT, WINDOW_H, WINDOW_W, PageTest, Shot, click_element, describe, is_blue, is_dark,
                     is_grid_grey, is_red, is_rgb, is_white, needs, settle)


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


class Printing(PageTest):
    def print_to_pdf(self):
        return self.driver.print_pdf()

    def test_one_landscape_page_with_the_window_and_the_name(self):
        needs(self.driver, "print-pdf")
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
        self.assertEqual(self.driver.execute_script("return window.__printed"), 1, "印刷 did not print")

        pdf = self.print_to_pdf()
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "page.pdf")
            with open(path, "wb") as f:
                f.write(pdf)
            info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
            self.assertRegex(info, r"(?m)^Pages:\s+1$", info)
            size = re.search(r"(?m)^Page size:\s+([\d.]+) x ([\d.]+) pts", info)
            self.assertIsNotNone(size, info)
            self.assertGreater(float(size.group(1)), float(size.group(2)), "the page is not landscape: " + size.group(0))

            # The raster goes to the printer enlarged, pixel by pixel.
            images = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True, check=True).stdout
            sizes = [tuple(int(v) for v in line.split()[3:5]) for line in images.splitlines()[2:]]
            self.assertIn((802 * 4, 626 * 4), sizes, images)

            subprocess.run(["pdftoppm", "-r", "192", "-png", "-singlefile", path, os.path.join(tmp, "page")],
                           check=True)
            image = Image.open(os.path.join(tmp, "page.png"))
            image.load()
        left, top, sx, sy = window_on_page(image)
        self.assertAlmostEqual(sx, sy, delta=0.02, msg="the window's aspect changed on the page")
        Shot(image).save("printed-page")
        page_w, page_h = image.size
        self.assertLess(abs((page_w - WINDOW_W * sx) / 2 - left), 4, "the window is not centred across the page")
        self.assertGreater(WINDOW_W * sx, page_w * 0.8, "the window does not fill the page's width")
        s = Shot(image, sx, (left, top))
        s.save("printed-page")

        cases = [
            ("mark of c", (310, 350), is_red),
            ("mark of a", (581, 156), is_blue),
            ("mark of b", (481, 494), is_blue),
            ("line l", (100, 150), is_dark),
            ("memo stroke", (210, 262), is_red),
            ("grid", (125, 62), is_grid_grey),
            ("empty canvas", (37, 337), is_white),
        ]
        for what, (x, y), test in cases:
            with self.subTest(what):
                c = s.canvas(x, y)
                self.assertTrue(test(c), "%s at canvas %d,%d is %s on the page" % (what, x, y, describe(c)))
        # The name label in the canvas's top-left corner: dark text on white.
        self.assertGreater(s.count_canvas(8, 8, 60, 16, is_dark), 20, "no name on the page")
        self.assertEqual(s.count_canvas(80, 8, 60, 16, is_dark), 0, "the name runs on past its text")


if __name__ == "__main__":
    unittest.main()

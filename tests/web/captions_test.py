"""The page's captions where the desktop window has them: every label's box
within one pixel of the window's (the table caption_boxes.json, which the
window's test ui_caption_boxes_test keeps true), and every measure of three
digits whole beside the canvas."""
import json
import os
import unittest

from harness import ANGLE, INITIAL_SCREEN, PageTest, is_dark, is_red, settle

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "caption_boxes.json")
with open(TABLE, encoding="utf-8") as f:
    FIGURES = json.load(f)["figures"]

# The canvas's labels in the page's order: the letters Ａ to Ｆ, ａ to ｃ, the name.
OVERLAY_NAMES = ["vertexLetter%d" % i for i in range(6)] + ["markLetter%d" % i for i in range(3)] + ["nameLabel"]

BOXES = """
  const out = {};
  const win = document.getElementById('window').getBoundingClientRect();
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return [r.left - win.left, r.top - win.top, r.width, r.height];
  };
  for (const e of document.querySelectorAll('.ctl.label')) if (!e.hidden) out[e.dataset.name] = box(e);
  document.querySelectorAll('.overlay-label').forEach((e, i) => { if (!e.hidden) out[arguments[0][i]] = box(e); });
  return out;
"""


class Captions(PageTest):
    def show(self, figure):
        """The figure of the table: "angle" checked, then each drag in one move."""
        self.input.click_client(*INITIAL_SCREEN)
        if not self.checked("Check2"):
            self.input.click_client(*ANGLE)
        for x0, y0, x1, y1 in figure["drags"]:
            self.input.press_canvas(x0, y0)
            self.input.glide_canvas(x0, y0, x1, y1, step=10000)
            self.input.release_canvas(x1, y1)
        settle(self.driver)
        measures = [self.driver.execute_script(
            "return document.querySelector('[data-name=\"Label5(%d)\"]').textContent" % i) for i in range(3)]
        self.assertEqual(measures, figure["measures"], figure["name"])

    def test_every_caption_stands_within_a_pixel_of_the_desktop_windows(self):
        for figure in FIGURES:
            with self.subTest(figure["name"]):
                self.show(figure)
                shown = self.driver.execute_script(BOXES, OVERLAY_NAMES)
                self.assertEqual(sorted(shown), sorted(figure["boxes"]), "other captions shown than on the desktop")
                for name, desktop in figure["boxes"].items():
                    page = shown[name]
                    # Each edge within a pixel: left, top, right, bottom (a
                    # squeezed caption's edges come from a transform, to a
                    # hundredth or so).
                    edges = lambda b: (b[0], b[1], b[0] + b[2], b[1] + b[3])
                    far = [abs(p - d) for p, d in zip(edges(page), edges(desktop))]
                    self.assertLessEqual(max(far), 1.05, "%s: the page's box %s, the desktop's %s" %
                                         (name, [round(v, 2) for v in page], desktop))

    def test_measures_of_three_digits_are_whole_beside_the_canvas(self):
        three = [f for f in FIGURES if any(len(m.strip()) == 3 for m in f["measures"])]
        self.assertGreaterEqual(len(three), 2)
        for figure in three:
            self.show(figure)
            s = self.shot()
            s.save("measures-" + figure["measures"][2].strip())
            for i, (top, ink) in enumerate(((144, is_dark), (224, is_dark), (304, is_red))):
                digits = figure["measures"][i].strip()
                with self.subTest(figure=figure["name"], measure=digits):
                    # Nothing of a digit under the canvas's frame: the column
                    # right of it is the window's ground.
                    edge = s.count_client(814, top, 2, 48, ink)
                    self.assertEqual(edge, 0, "a digit of %s cut at the canvas's edge" % digits)
                    # One run of inked columns per digit, all right of the edge.
                    runs, inked = 0, False
                    for x in range(816, 896):
                        now = s.count_client(x, top, 1, 48, ink) > 0
                        runs += now and not inked
                        inked = now
                    self.assertEqual(runs, len(digits), "the digits of %s are not all seen" % digits)


if __name__ == "__main__":
    unittest.main()

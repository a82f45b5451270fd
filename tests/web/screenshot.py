#!/usr/bin/python3
"""The guide's picture of the page: heikousen.html in headless Chromium at
a tablet's screen size, after dragging C with "angle" on and a memo stroke.

Usage: tests/web/screenshot.py [PNG] (default docs/screenshots/09-browser.png)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../..")
WIDTH, HEIGHT = 1180, 820  # a 10-inch tablet held landscape, in CSS pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs/screenshots/09-browser.png")
    driver = harness.start_browser(WIDTH, HEIGHT)
    try:
        harness.open_page(driver)
        scale = min(WIDTH / harness.WINDOW_W, HEIGHT / harness.WINDOW_H)
        origin = ((WIDTH - harness.WINDOW_W * scale) / 2, (HEIGHT - harness.WINDOW_H * scale) / 2)
        i = harness.Input(driver, scale, origin)
        i.click_client(*harness.ANGLE)
        i.drag_canvas((300, 350), (380, 300))
        i.click_client(*harness.MEMO)
        i.drag_canvas((120, 400), (240, 430))
        harness.settle(driver)
        harness.shot(driver).image.save(out)
    finally:
        harness.stop_browser(driver)
    print(out)


if __name__ == "__main__":
    main()

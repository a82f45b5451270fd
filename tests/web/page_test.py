"""The page as a page: it makes no request of any kind and its own policy
stops any that script might try; it fits a narrow screen and full screen,
taking input there in window pixels; the raster stays crisp when enlarged."""
import http.server
import json
import math
import os
import threading
import unittest
import urllib.request

from harness import (INITIAL_SCREEN, MEMO, NON_CLEAR, PAGE, THICK_RED, WINDOW_H, WINDOW_W, Input, PageTest, click_element,
                     describe, is_blue, is_dark, is_red, is_rgb, is_white, needs, open_page, raster_pixels, settle, shot,
                     start_browser, stop_browser, wait_for)

PURE = ((255, 0, 0), (255, 255, 255), (0, 0, 0), (0, 0, 255), (0, 255, 0))


class Counter(http.server.BaseHTTPRequestHandler):
    hits = []

    def do_GET(self):
        Counter.hits.append(self.path)
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(b"x")

    do_POST = do_GET

    def log_message(self, *args):
        pass


class NoRequests(unittest.TestCase):
    def test_the_page_requests_nothing_and_its_policy_stops_what_script_tries(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Counter)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = "http://127.0.0.1:%d/" % server.server_port
        driver = start_browser()
        try:
            # The counter counts: a request from outside the page reaches it.
            with urllib.request.urlopen(url + "probe") as r:
                r.read()
            self.assertEqual(Counter.hits, ["/probe"])
            Counter.hits.clear()

            if hasattr(driver, "watch_requests"):
                driver.watch_requests()
            open_page(driver)
            i = Input(driver)
            i.drag_canvas((300, 350), (420, 320))
            i.click_client(*MEMO)
            i.drag_canvas((100, 250), (300, 250))
            settle(driver)
            page = "file://" + os.path.abspath(PAGE)
            if "requests" in driver.can:  # what the browser's network layer saw
                requests = driver.requests(page)
                self.assertEqual([r for r in requests if not r.startswith("data:") and r != page], [],
                                 "the page asked for more than itself")
            else:  # what the page itself would have loaded
                loaded = driver.execute_script(
                    "return performance.getEntriesByType('resource').map((e) => e.name)"
                    ".filter((n) => !n.startsWith('data:'))")
                self.assertEqual(loaded, [], "the page asked for more than itself")

            # What script in the page might try, one way after another.
            driver.execute_script("""
              const url = arguments[0];
              window.__blocked = [];
              document.addEventListener('securitypolicyviolation', (e) => __blocked.push(e.effectiveDirective));
              fetch(url + 'fetch').catch(() => {});
              const x = new XMLHttpRequest(); x.open('GET', url + 'xhr'); x.onerror = () => {}; try { x.send(); } catch (e) {}
              new Image().src = url + 'image';
              const link = document.createElement('link'); link.rel = 'stylesheet'; link.href = url + 'style';
              document.head.appendChild(link);
              const s = document.createElement('script'); s.src = url + 'script'; document.head.appendChild(s);
              try { navigator.sendBeacon(url + 'beacon', 'name'); } catch (e) {}
              new FontFace('probe', 'url(' + url + 'font)').load().catch(() => {});
              try { new WebSocket(url.replace('http', 'ws') + 'socket'); } catch (e) {}
              const f = document.createElement('iframe'); f.src = url + 'frame'; document.body.appendChild(f);
            """, url)
            wait_for(driver, lambda: len(driver.execute_script("return window.__blocked")) >= 6, timeout=5,
                     what="the policy to refuse the requests")
            settle(driver)
            self.assertEqual(Counter.hits, [], "a request left the page")
            blocked = set(driver.execute_script("return window.__blocked"))
            for directive in ("connect-src", "img-src", "style-src-elem", "script-src-elem", "font-src"):
                self.assertIn(directive, blocked)
        finally:
            stop_browser(driver)
            server.shutdown()
            server.server_close()


def crisp_stroke(test, s, left, top, w, h):
    """Every pixel around a diagonal stroke is one of the raster's colours:
    enlarged without smoothing, no edge is blended."""
    blended = []
    red = 0
    for y in range(top, top + h):
        for x in range(left, left + w):
            c = s.canvas(x, y)[:3]
            red += c == (255, 0, 0)
            if c not in PURE:
                blended.append((x, y, describe(c)))
    test.assertGreater(red, 20, "no stroke there")
    test.assertEqual(blended[:5], [], "smoothed pixels along the stroke")


class PixelRatioTwo(PageTest):
    ratio = 2

    def test_raster_is_enlarged_pixel_by_pixel_and_lines_stay_thin(self):
        self.input.click_client(*MEMO)
        self.input.drag_canvas((150, 200), (250, 260))  # where no letter or line lies
        settle(self.driver)
        s = shot(self.driver, ratio=2)
        s.save("ratio-2")
        self.assertEqual(s.image.size, (WINDOW_W * 2, WINDOW_H * 2))
        crisp_stroke(self, s, 180, 212, 40, 30)
        # Each raster pixel is two by two screen pixels: the 3 px stroke's
        # rows at x = 200 are twice as many on the screen.
        rows = sum(1 for (c,) in raster_pixels(self.driver, 200, 215, 1, 30) if c == (255, 0, 0))
        self.assertGreaterEqual(rows, 3)
        col = [s.px[2 * (10 + 200), y][:3] for y in range(2 * (50 + 215), 2 * (50 + 245))]
        self.assertEqual(sum(1 for c in col if c == (255, 0, 0)), 2 * rows, col)


class NarrowScreen(PageTest):
    width, height = 400, 760

    def test_the_whole_window_fits_and_takes_a_drag_in_window_pixels(self):
        scale = 400 / WINDOW_W
        origin = (0, (760 - WINDOW_H * scale) / 2)
        s = shot(self.driver, scale, origin)
        s.save("narrow")
        # The window is all there: its corners, the figure and the last button.
        self.assertTrue(is_dark(s.canvas(100, 150)) and is_blue(s.canvas(581, 156)), "no figure")
        self.assertTrue(is_red(s.canvas(312, 352)), "no mark of c")
        self.assertLess(s.darkest_client(824, 640, 81, 33), 100, "no 終了 button")
        self.assertTrue(s.client(4, 4)[1] > 200 and s.client(912, 683)[1] > 200, "the window's corners are not green")
        above = s.px[200, int(origin[1]) - 4]
        self.assertFalse(above[1] > 250 and above[0] < 200, "the window's green reaches above where it should")

        i = Input(self.driver, scale, origin)
        i.drag_canvas((300, 390), (400, 340), step=8)
        settle(self.driver)  # the release's frame is on the screen
        s = shot(self.driver, scale, origin)
        self.assertTrue(is_red(s.canvas(412, 302)), "the mark of c did not follow to (400, 300): %s" %
                        describe(s.canvas(412, 302)))
        self.assertTrue(is_white(s.canvas(310, 350)), "the old mark of c is still there")


class Zoom(PageTest):
    """The page may be enlarged (no engine here can be made to pinch: a
    headless browser synthesizes no pinch, so what it is allowed is read
    from the page): two fingers may zoom anywhere but on the drawing area,
    where a finger draws and drags, and the viewport forbids no zoom."""

    def test_the_page_may_be_enlarged_but_not_the_drawing_area(self):
        viewport = self.driver.execute_script("return document.querySelector('meta[name=viewport]').content")
        self.assertNotIn("user-scalable=no", viewport.replace(" ", ""))
        self.assertNotIn("maximum-scale", viewport)
        action = "return getComputedStyle(document.elementFromPoint(arguments[0], arguments[1])).touchAction"
        for what, at, allowed in (("the right column", (872, 250), True), ("the heading", (60, 24), True),
                                  ("the drawing area", (160, 300), False), ("the letter Ｃ", (270, 400), False)):
            with self.subTest(what):
                value = self.driver.execute_script(action, *at)
                # An element's own value; zooming is allowed unless it or an ancestor says none.
                chain = self.driver.execute_script(
                    "const out = []; for (let e = document.elementFromPoint(arguments[0], arguments[1]); e;"
                    " e = e.parentElement) out.push(getComputedStyle(e).touchAction); return out;", *at)
                zooms = all(v in ("auto", "manipulation", "pinch-zoom") or "pinch-zoom" in v for v in chain)
                self.assertEqual(zooms, allowed, "%s: touch-action %s along %s" % (what, value, chain))


class PointerAtScale:
    """The page shown at a CSS scale and a device pixel ratio: a place on the
    screen reaches the lesson as the window pixel shown there, the pixel a
    1:1 window reports for it."""

    def setUp(self):
        # Mouse events at fractions of a CSS pixel go through the DevTools protocol.
        needs(self.driver, "devtools")
        # As PageTest's, with the controls clicked where the page shows them.
        scale = min(self.width / WINDOW_W, self.height / WINDOW_H)
        self.input = Input(self.driver, scale, ((self.width - WINDOW_W * scale) / 2, (self.height - WINDOW_H * scale) / 2))
        if self.checked("Check3"):
            self.input.click_client(*NON_CLEAR)
        self.input.click_client(*INITIAL_SCREEN)
        settle(self.driver)

    def place(self, x, y):
        """CSS pixels of the viewport for the real window position (x, y) of
        the drawing area, from where the page shows its raster."""
        r = self.driver.execute_script(
            "const r = document.querySelector('canvas.raster').getBoundingClientRect();"
            "return [r.left, r.top, r.width / 802];")
        return r[0] + x * r[2], r[1] + y * r[2]

    def mouse(self, kind, x, y, buttons):
        cx, cy = self.place(x, y)
        self.driver.cdp("Input.dispatchMouseEvent", {
            "type": kind, "x": cx, "y": cy, "button": "left" if kind != "mouseMoved" else "none",
            "buttons": buttons, "clickCount": 1 if kind != "mouseMoved" else 0})

    def stroke(self, places):
        self.mouse("mouseMoved", *places[0], 0)
        self.mouse("mousePressed", *places[0], 1)
        for p in places[1:]:
            self.mouse("mouseMoved", *p, 1)
        self.mouse("mouseReleased", *places[-1], 0)
        settle(self.driver)

    def vertices(self):
        ac, cb = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('svg.lines line')).filter((l) => l.style.display !== 'none')"
            ".slice(2, 4)"
            ".map((l) => ['x1', 'y1', 'x2', 'y2'].map((a) => Number(l.getAttribute(a))));")
        return {"A": math.floor(ac[0]), "B": math.floor(cb[2]), "C": math.floor(ac[2])}

    def test_a_press_at_the_hit_bound_of_a_vertex_picks_it(self):
        for name, vx, vy in (("A", 600, 150), ("B", 500, 500), ("C", 300, 350)):
            for side in (1, -1):
                for beyond in (False, True):
                    with self.subTest(vertex=name, side=side, beyond=beyond):
                        self.setUp()
                        # Inside the bound's pixel, at its far side (0.9 of the
                        # way, or exactly on its edge); or just beyond it.
                        bx, by = vx + side * 50, vy + side * 50
                        into = (0.9 if side > 0 else 0.0) + (side if beyond else 0)
                        self.stroke([(bx + into, by + into), (bx + into + 20, by + into)])
                        self.assertEqual(self.vertices()[name], vx if beyond else vx + 20)

    def test_a_memo_stroke_leaves_the_raster_of_one_to_one(self):
        self.input.click_client(*MEMO)
        self.input.click_client(*THICK_RED)
        settle(self.driver)
        # Places between pixels, then the same pixels at their corners: the
        # raster of the two is the one a 1:1 window leaves for those pixels.
        path = [(100, 200), (130, 201), (160, 215), (180, 240), (181, 260)]
        self.stroke([(x + 0.8, y + 0.7) for (x, y) in path])
        between = raster_pixels(self.driver, 80, 180, 120, 100)
        self.input.press_canvas(400, 400, "right")  # a clean raster, the pen kept
        self.input.release_canvas(400, 400, "right")
        self.stroke(path)
        corners = raster_pixels(self.driver, 80, 180, 120, 100)
        self.assertGreater(sum(row.count((255, 0, 0)) for row in corners), 300, "no stroke")
        differing = sum(1 for a, b in zip(sum(between, []), sum(corners, [])) if a != b)
        self.assertEqual(differing, 0)
        # The 6-pixel pen from (100, 200) to (130, 201) covers rows 197 to 202 at x = 110 and no more.
        column = [row[0] for row in raster_pixels(self.driver, 110, 190, 1, 20)]
        self.assertEqual([190 + i for i, c in enumerate(column) if c == (255, 0, 0)], list(range(197, 203)))


class EnlargedAtRatioOneAndAHalf(PointerAtScale, PageTest):
    width, height, ratio = 1376, 1030, 1.5


class ReducedAtRatioTwo(PointerAtScale, PageTest):
    width, height, ratio = 640, 480, 2


class ReducedAtRatioOne(PointerAtScale, PageTest):
    width, height, ratio = 700, 600, 1


class BrowserZoom(PageTest):
    """A browser zoom as the page sees one: the viewport in CSS pixels
    shrinks by the zoom and the pixel ratio grows by it (the automation
    sets both; no engine here has a zoom command of its own)."""

    def tearDown(self):
        super().tearDown()
        self.driver.set_viewport(WINDOW_W, WINDOW_H, 1)
        settle(self.driver)

    def window_box(self):
        return self.driver.execute_script(
            "const r = document.getElementById('window').getBoundingClientRect(); return [r.left, r.top, r.width];")

    def test_a_zoom_after_opening_enlarges_the_window_and_the_stage_scrolls(self):
        needs(self.driver, "pixel-ratio")
        self.driver.set_viewport(WINDOW_W // 2, WINDOW_H // 2, 2)  # 200 %
        wait_for(self.driver, lambda: self.driver.execute_script("return innerWidth") == WINDOW_W // 2,
                 what="the zoomed viewport")
        settle(self.driver)
        left, top, width = self.window_box()
        self.assertAlmostEqual(width, WINDOW_W, delta=2, msg="the page shrank itself back under the zoom")
        self.assertEqual((round(left), round(top)), (0, 0))
        # Twice as large on the screen: the canvas's 2-pixel frame is 4 screen pixels wide.
        s = shot(self.driver, 2.0, (0, 0))
        frame = [s.px[x, 600][:3] for x in range(14, 22)]
        self.assertEqual([is_rgb(c, 128, 128, 128, 12) for c in frame], [False, False] + [True] * 4 + [False, False],
                         frame)
        # The stage scrolls to the rest, which still takes clicks in window pixels.
        self.driver.execute_script("const st = document.getElementById('stage'); st.scrollTo(st.scrollWidth, 0);")
        settle(self.driver)
        left, top, width = self.window_box()
        shown = self.driver.execute_script("return document.getElementById('stage').clientWidth")  # less a scroll bar
        self.assertAlmostEqual(left + width, shown, delta=2, msg="the right edge cannot be scrolled to")
        weight = "return getComputedStyle(document.querySelector('[data-name=Command4]')).fontWeight"
        Input(self.driver, 1.0, (left, top)).click_client(872, 80)  # 方眼, beyond the first view
        settle(self.driver)
        self.assertEqual(self.driver.execute_script(weight), "700", "方眼 took no click after scrolling")

        # Back to 100 %: the window fits the viewport again.
        self.driver.set_viewport(WINDOW_W, WINDOW_H, 1)
        wait_for(self.driver, lambda: self.driver.execute_script("return innerWidth") == WINDOW_W,
                 what="the viewport back at 100 %")
        settle(self.driver)
        self.assertEqual([round(v) for v in self.window_box()], [0, 0, WINDOW_W])


    def test_a_stroke_stays_under_the_pointer_while_the_window_is_refitted_zoomed_and_scrolled(self):
        needs(self.driver, "pixel-ratio")
        self.input.click_client(*MEMO)
        self.input.click_client(*THICK_RED)
        settle(self.driver)
        pen = self.input
        pen.press_canvas(100, 100)
        settle(self.driver)
        pen.glide_canvas(100, 100, 100, 140)

        def then(width, height, ratio, what):
            """The viewport changed with the button held; the pen as the window now lies."""
            settle(self.driver)
            self.driver.set_viewport(width, height, ratio)
            wait_for(self.driver, lambda: self.driver.execute_script("return innerWidth") == width, what=what)
            settle(self.driver)
            left, top, shown = self.window_box()
            moved = Input(self.driver, shown / WINDOW_W, (left, top))
            moved.held = pen.held
            return moved

        # A smaller browser window (a tablet turned): the window is fitted to it again.
        pen = then(WINDOW_W * 2 // 3, WINDOW_H * 2 // 3, 1, "the smaller viewport")
        pen.glide_canvas(250, 100, 250, 145)
        # Then zoomed to 200 %: the window at its own size, the stage scrolling.
        pen = then(WINDOW_W // 2, WINDOW_H // 2, 2, "the zoomed viewport")
        pen.glide_canvas(150, 150, 150, 195)
        # A scroll (the wheel, the button still held) moves the raster 200 pixels left under the pointer.
        settle(self.driver)
        self.driver.execute_script("document.getElementById('stage').scrollLeft = 200;")
        settle(self.driver)
        scrolled = Input(self.driver, 1.0, (-200, 0))
        scrolled.held = pen.held
        scrolled.glide_canvas(350, 200, 350, 245)
        scrolled.release_canvas(350, 245)
        settle(self.driver)
        # Each part of the stroke goes down the column the pointer went down.
        for what, x, top in (("after the refit", 250, 110), ("after the zoom", 150, 160),
                             ("after the scroll", 350, 210)):
            column = [row[0] for row in raster_pixels(self.driver, x, top, 1, 30)]
            red = sum(1 for c in column if c == (255, 0, 0))
            self.assertEqual(red, 30, "the stroke %s is not under the pointer (canvas x %d): %d of 30 red" %
                             (what, x, red))


class FullScreen(PageTest):
    def test_full_screen_fills_the_screen_and_returns(self):
        needs(self.driver, "fullscreen")
        caption = "return document.getElementById('fullscreen').textContent"
        self.assertEqual(self.driver.execute_script(caption), "全画面")
        self.input.click_client(178 + 23, 12 + 12)
        wait_for(self.driver, lambda: self.driver.execute_script("return !!document.fullscreenElement"), timeout=5,
                 what="full screen")
        settle(self.driver)
        self.assertEqual(self.driver.execute_script(caption), "戻す")
        r = self.driver.execute_script(
            "const r = document.getElementById('window').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height, innerWidth, innerHeight];")
        left, top, w, h, vw, vh = r
        self.assertAlmostEqual(w / h, WINDOW_W / WINDOW_H, places=2)
        self.assertTrue(abs(w - vw) < 1.5 or abs(h - vh) < 1.5, "the window does not fill the screen: %s" % r)
        self.assertTrue(left >= -0.5 and top >= -0.5 and left + w <= vw + 0.5 and top + h <= vh + 0.5, r)
        click_element(self.driver, "#fullscreen")
        wait_for(self.driver, lambda: self.driver.execute_script("return !document.fullscreenElement"), timeout=5,
                 what="the end of full screen")


if __name__ == "__main__":
    unittest.main()

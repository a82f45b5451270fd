"""The page as a page: it makes no request of any kind and its own policy
stops any that script might try; it fits a narrow screen and full screen,
taking input there in window pixels; the raster stays crisp when enlarged."""
import http.server
import os
import threading
import unittest
import urllib.request

from harness import (MEMO, PAGE, WINDOW_H, WINDOW_W, Input, PageTest, click_element, describe, is_blue, is_dark, is_red,
                     is_rgb, is_white, needs, open_page, settle, shot, start_browser, stop_browser, wait_for)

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
        # Each raster pixel is two by two screen pixels: the 3 px stroke is 6 rows tall.
        col = [s.px[2 * (10 + 200), y][:3] for y in range(2 * (50 + 215), 2 * (50 + 245))]
        self.assertEqual(sum(1 for c in col if c == (255, 0, 0)), 6, col)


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

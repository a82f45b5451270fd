"""The lesson's page in one of three browser engines (engines.py, picked by
`LESSON_ENGINE`): the file opened from disk, real input through the
browser's input pipeline (mouse with its buttons, pen, touch points, keys),
and what the user sees read back from screenshots.

Coordinates: `client` are window pixels of the 917 x 687 window (at scale 1
also CSS pixels of the viewport); `canvas` are drawing-area pixels, the
drawing area's top-left corner lying at client (10, 50).
"""
import io
import os
import tempfile
import time
import unittest

from PIL import Image

import engines

PAGE = os.environ.get("LESSON_PAGE", os.path.join(os.path.dirname(__file__), "../../build/web/heikousen.html"))
ARTEFACTS = os.path.join(os.environ.get("LESSON_WEB_ARTEFACTS", os.path.join(tempfile.gettempdir(), "lesson-web-artefacts")),
                         engines.ENGINE)
WINDOW_W, WINDOW_H = 917, 687
AREA_LEFT, AREA_TOP = 10, 50

# Client centres of the buttons the tests press.
INITIAL_SCREEN = (824 + 40, 8 + 16)  # "初期画面"
MEMO = (464 + 28, 8 + 16)  # "メモ"
LINE = (232 + 28, 8 + 16)  # "直線"
GRID = (840 + 32, 64 + 16)  # "方眼"
PRINT = (840 + 32, 584 + 16)  # "印刷"
EXIT = (824 + 40, 640 + 16)  # "終了"
ANGLE = (832 + 8, 368 + 12)  # the box of "angle"
NON_CLEAR = (832 + 8, 544 + 12)  # the box of "nonClear"
THIN_ERASER = (680 + 7, 24 + 8)  # the thin "消しゴム"
THICK_RED = (560 + 7, 8 + 8)  # the thick red pen
SLOT_MARK_1 = (296, 24, 15, 17)  # the square of the box "1", without its caption
SLOT_MARK_2 = (328, 24, 15, 17)


def is_rgb(c, r, g, b, tol=40):
    return abs(c[0] - r) <= tol and abs(c[1] - g) <= tol and abs(c[2] - b) <= tol


def is_dark(c):
    return c[0] < 100 and c[1] < 100 and c[2] < 100


def is_red(c):
    return c[0] > 200 and c[1] < 80 and c[2] < 80


def is_blue(c):
    return c[2] > 200 and c[0] < 80 and c[1] < 80


def is_white(c):
    return c[0] > 240 and c[1] > 240 and c[2] > 240


def is_grid_grey(c):
    return is_rgb(c, 192, 192, 192, 8)


def describe(c):
    return "rgb(%d, %d, %d)" % c[:3]


class Shot:
    """A screenshot, read in window pixels whatever the scale: `scale` and
    `origin` say where the window lies on the screenshot."""

    def __init__(self, image, scale=1.0, origin=(0.0, 0.0)):
        self.image = image.convert("RGB")
        self.px = self.image.load()
        self.scale = scale
        self.origin = origin

    def client(self, x, y):
        return self.px[int(self.origin[0] + x * self.scale), int(self.origin[1] + y * self.scale)]

    def canvas(self, x, y):
        return self.client(AREA_LEFT + x, AREA_TOP + y)

    def count_client(self, left, top, w, h, test):
        return sum(1 for y in range(top, top + h) for x in range(left, left + w) if test(self.client(x, y)))

    def count_canvas(self, left, top, w, h, test):
        return self.count_client(AREA_LEFT + left, AREA_TOP + top, w, h, test)

    def ink(self, left, top, w, h):
        return self.count_canvas(left, top, w, h, is_dark)

    def darkest_client(self, left, top, w, h):
        return min(min(self.client(x, y)[:3]) for y in range(top, top + h) for x in range(left, left + w))

    def save(self, name):
        os.makedirs(ARTEFACTS, exist_ok=True)
        self.image.save(os.path.join(ARTEFACTS, name + ".png"))


def start_browser(width=WINDOW_W, height=WINDOW_H, ratio=1):
    """The engine `LESSON_ENGINE` names (engines.py), its viewport set."""
    try:
        return engines.start(width, height, ratio)
    except engines.Unsupported as e:
        raise unittest.SkipTest("%s: %s" % (engines.ENGINE, e))


def metrics(driver, width, height, ratio=1):
    as_browser(driver).set_viewport(width, height, ratio)


def as_browser(driver):
    """The tests' interface over a bare selenium Chromium (bench/web's)."""
    if isinstance(driver, engines.Browser):
        return driver
    cached = getattr(driver, "lesson_browser", None)
    if cached is None:
        cached = driver.lesson_browser = engines.Chromium.__new__(engines.Chromium)
        cached.driver = driver
        cached.profile = ""
    return cached


def stop_browser(driver):
    driver.quit()


def needs(driver, *features):
    """Skips the test where the engine's automation lacks a feature."""
    missing = [f for f in features if f not in driver.can]
    if missing:
        raise unittest.SkipTest("%s cannot be made to do: %s" % (driver.engine, ", ".join(missing)))


def open_page(driver):
    driver.get("file://" + os.path.abspath(PAGE))
    wait_for(driver, lambda: driver.execute_script("return document.documentElement.dataset.ready === 'true'"),
             what="the lesson to start")
    settle(driver)


def wait_for(driver, condition, timeout=10.0, what="a condition"):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def settle(driver):
    """Two animation frames: the page has shown the model's state."""
    driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")


def raster_pixels(driver, left, top, w, h):
    """The raster as the page drew it into its canvas, one window pixel each
    (before the browser scales the canvas): rows of (r, g, b)."""
    data = driver.execute_script(
        "const c = document.querySelector('canvas.raster');"
        "return Array.from(c.getContext('2d').getImageData(arguments[0], arguments[1], arguments[2], arguments[3]).data);",
        left, top, w, h)
    return [[tuple(data[4 * (y * w + x):4 * (y * w + x) + 3]) for x in range(w)] for y in range(h)]


def shot(driver, scale=1.0, origin=(0.0, 0.0), ratio=1):
    img = Image.open(io.BytesIO(as_browser(driver).screenshot()))
    return Shot(img, scale * ratio, (origin[0] * ratio, origin[1] * ratio))


class Input:
    """Real input events at window pixels, for a window shown at `scale`
    with its top-left corner at `origin` (CSS pixels of the viewport)."""

    BUTTONS = {"left": 1, "right": 2, "middle": 4}

    def __init__(self, driver, scale=1.0, origin=(0.0, 0.0), pointer="mouse"):
        self.driver = driver
        self.browser = as_browser(driver)
        self.scale = scale
        self.origin = origin
        self.held = 0
        self.pointer = pointer  # "mouse" or "pen": the mouse events' pointerType

    def at(self, cx, cy):
        return self.origin[0] + cx * self.scale, self.origin[1] + cy * self.scale

    def mouse(self, kind, cx, cy, button="none"):
        x, y = self.at(cx, cy)
        if kind == "mousePressed":
            self.held |= self.BUTTONS[button]
        elif kind == "mouseReleased":
            self.held &= ~self.BUTTONS[button]
        kind = {"mouseMoved": "move", "mousePressed": "down", "mouseReleased": "up"}[kind]
        self.browser.mouse(kind, x, y, button, self.held, self.pointer)

    def click_client(self, cx, cy, button="left"):
        self.mouse("mouseMoved", cx, cy)
        self.mouse("mousePressed", cx, cy, button)
        self.mouse("mouseReleased", cx, cy, button)

    def press_canvas(self, x, y, button="left"):
        self.mouse("mouseMoved", AREA_LEFT + x, AREA_TOP + y)
        self.mouse("mousePressed", AREA_LEFT + x, AREA_TOP + y, button)

    def release_canvas(self, x, y, button="left"):
        self.mouse("mouseReleased", AREA_LEFT + x, AREA_TOP + y, button)

    def glide_canvas(self, x0, y0, x1, y1, step=4):
        """Moves in steps of about `step` window pixels, with the buttons held."""
        n = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) / step))
        held = next((b for b, bit in self.BUTTONS.items() if self.held & bit), "none")
        points = [self.at(AREA_LEFT + x0 + (x1 - x0) * i / n, AREA_TOP + y0 + (y1 - y0) * i / n) for i in range(1, n + 1)]
        self.browser.mouse_path(points, held, self.held, self.pointer)

    def drag_canvas(self, start, end, step=4):
        self.press_canvas(*start)
        settle(self.driver)  # as a hand would: the press is shown before the first move
        self.glide_canvas(start[0], start[1], end[0], end[1], step)
        self.release_canvas(*end)

    def touch(self, kind, points):
        """`kind`: "touchStart", "touchMove", "touchEnd" or "touchCancel"."""
        kind = {"touchStart": "start", "touchMove": "move", "touchEnd": "end", "touchCancel": "cancel"}[kind]
        self.browser.touch(kind, [self.at(AREA_LEFT + x, AREA_TOP + y) for (x, y) in points])

    def key(self, key):
        self.browser.key(key)

    def finger_drag(self, start, end, step=4):
        self.touch("touchStart", [start])
        n = max(1, int(max(abs(end[0] - start[0]), abs(end[1] - start[1])) / step))
        for i in range(1, n + 1):
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * i / n, start[1] + (end[1] - start[1]) * i / n)])
        self.touch("touchEnd", [])


def click_element(driver, css):
    """A real click in the middle of the element `css` selects."""
    x, y = driver.execute_script(
        "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
        "return [r.left + r.width / 2, r.top + r.height / 2];", css)
    Input(driver).click_client(x, y)


class PageTest(unittest.TestCase):
    """One browser and one page per test class; every case starts from the
    initial screen ("初期画面") with "nonClear" unchecked."""

    width, height, ratio = WINDOW_W, WINDOW_H, 1

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(PAGE):
            raise unittest.SkipTest("no page at " + PAGE + " (scripts/web builds it)")
        cls.driver = start_browser(cls.width, cls.height, cls.ratio)
        open_page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        stop_browser(cls.driver)

    @classmethod
    def placed(cls):
        """The window's scale and top-left corner in the viewport: fitted, centred."""
        scale = min(cls.width / WINDOW_W, cls.height / WINDOW_H, 1) if (cls.width, cls.height) != (WINDOW_W, WINDOW_H) else 1
        return scale, ((cls.width - WINDOW_W * scale) / 2, (cls.height - WINDOW_H * scale) / 2)

    def setUp(self):
        self.input = Input(self.driver, *self.placed())
        if self.driver.execute_script("return !document.getElementById('window')"):
            open_page(self.driver)  # a case ended the lesson
        if self.checked("Check3"):
            self.input.click_client(*NON_CLEAR)
        self.input.click_client(*INITIAL_SCREEN)
        settle(self.driver)

    def tearDown(self):
        if not getattr(getattr(self, "_outcome", None), "success", True):
            shot(self.driver).save(self.id().split(".")[-1] + "-end")

    def shot(self):
        settle(self.driver)
        return shot(self.driver)

    def checked(self, name):
        return self.driver.execute_script(
            "const e = document.querySelector('[data-name=\"' + arguments[0] + '\"] input');"
            "return !!(e && e.checked);", name)

    def assertColour(self, s, x, y, test, what):
        c = s.canvas(x, y)
        self.assertTrue(test(c), "%s at canvas %d,%d is %s" % (what, x, y, describe(c)))

    # The figure right after start or "初期画面": points inside the three
    # sectors, off the thick lines.
    def initial_figure_shown(self, s):
        return is_red(s.canvas(312, 352)) and is_blue(s.canvas(581, 156)) and is_blue(s.canvas(481, 494))

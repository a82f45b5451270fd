"""The lesson's page in Debian's headless Chromium, driven through
chromium-driver: the file opened from disk, real input through the
browser's input pipeline (DevTools' Input domain: mouse with its buttons,
touch points), and what the user sees read back from screenshots.

Coordinates: `client` are window pixels of the 917 x 687 window (at scale 1
also CSS pixels of the viewport); `canvas` are drawing-area pixels, the
drawing area's top-left corner lying at client (10, 50).
"""
import base64
import io
import os
import shutil
import tempfile
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PAGE = os.environ.get("LESSON_PAGE", os.path.join(os.path.dirname(__file__), "../../build/web/heikousen.html"))
ARTEFACTS = os.environ.get("LESSON_WEB_ARTEFACTS", os.path.join(tempfile.gettempdir(), "lesson-web-artefacts"))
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
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="lesson-web-profile-")
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--mute-audio",
              "--no-first-run", "--disable-extensions", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--disable-default-apps",
              "--user-data-dir=" + profile, "--window-size=%d,%d" % (max(width, 400), max(height, 400))):
        options.add_argument(a)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    driver.profile_dir = profile
    metrics(driver, width, height, ratio)
    return driver


def metrics(driver, width, height, ratio=1):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})


def stop_browser(driver):
    try:
        driver.quit()
    finally:
        shutil.rmtree(getattr(driver, "profile_dir", ""), ignore_errors=True)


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
    data = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
    img = Image.open(io.BytesIO(base64.b64decode(data)))
    return Shot(img, scale * ratio, (origin[0] * ratio, origin[1] * ratio))


class Input:
    """Real input events at window pixels, for a window shown at `scale`
    with its top-left corner at `origin` (CSS pixels of the viewport)."""

    BUTTONS = {"left": 1, "right": 2, "middle": 4}

    def __init__(self, driver, scale=1.0, origin=(0.0, 0.0), pointer="mouse"):
        self.driver = driver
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
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": button, "buttons": self.held,
            "clickCount": 1 if kind != "mouseMoved" else 0, "pointerType": self.pointer})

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
        for i in range(1, n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            x, y = self.at(AREA_LEFT + x, AREA_TOP + y)
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": "mouseMoved", "x": x, "y": y, "button": held, "buttons": self.held,
                "pointerType": self.pointer})

    def drag_canvas(self, start, end, step=4):
        self.press_canvas(*start)
        self.glide_canvas(start[0], start[1], end[0], end[1], step)
        self.release_canvas(*end)

    def touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": self.at(AREA_LEFT + x, AREA_TOP + y)[0], "y": self.at(AREA_LEFT + x, AREA_TOP + y)[1],
                             "id": 1, "radiusX": 4, "radiusY": 4, "force": 1} for (x, y) in points]})

    def finger_drag(self, start, end, step=4):
        self.touch("touchStart", [start])
        n = max(1, int(max(abs(end[0] - start[0]), abs(end[1] - start[1])) / step))
        for i in range(1, n + 1):
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * i / n, start[1] + (end[1] - start[1]) * i / n)])
        self.touch("touchEnd", [])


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

    def setUp(self):
        self.input = Input(self.driver)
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

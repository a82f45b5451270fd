"""The three browser engines the page is tested in, all from Debian's
packages, behind one small interface the tests drive:

- Chromium: chromium-driver (selenium) and the DevTools protocol for input,
  screenshots, print to PDF and the requests the page made;
- Firefox ESR: the browser's own WebDriver BiDi server (`--remote-debugging-port`),
  spoken over a WebSocket (python3-websocket): there is no geckodriver in
  Debian 12, and BiDi needs none;
- WebKitGTK: WebKitWebDriver (webkit2gtk-driver) and its MiniBrowser on a
  private Xvfb, through selenium's WebKitGTK driver; input as W3C actions.

`LESSON_ENGINE` picks one (chromium by default). Each engine lists what its
automation can do in `can`; a test needing more skips there and says what
is missing.

Input is in CSS pixels of the viewport. Pointer kinds: "mouse", "pen";
fingers go through `touch`.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

ENGINE = os.environ.get("LESSON_ENGINE", "chromium")

BUTTON_NUMBER = {"left": 0, "middle": 1, "right": 2}
KEYS = {" ": " ", "Enter": "\ue007", "Tab": "\ue004", "ArrowRight": "\ue014"}


class Unsupported(Exception):
    pass


class Browser:
    engine = ""
    can = frozenset()

    def script(self, js, *args):
        return self.execute_script(js, *args)


class WebDriven(Browser):
    """An engine driven through Selenium's WebDriver (self.driver)."""

    def get(self, url):
        self.driver.get(url)

    def execute_script(self, js, *args):
        return self.driver.execute_script(js, *args)

    def execute_async_script(self, js, *args):
        return self.driver.execute_async_script(js, *args)


# --- Chromium ----------------------------------------------------------------------


class Chromium(WebDriven):
    engine = "chromium"
    can = frozenset({"touch", "touch-cancel", "pen", "keys", "right-button", "pixel-ratio", "print-pdf", "requests",
                     "fullscreen", "print-media", "devtools", "zoom"})

    def __init__(self, width, height, ratio=1, driver=None):
        if driver is None:
            from selenium import webdriver
            from selenium.webdriver.chrome.service import Service
            options = webdriver.ChromeOptions()
            options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
            self.profile = tempfile.mkdtemp(prefix="lesson-web-profile-")
            for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--mute-audio",
                      "--no-first-run", "--disable-extensions", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync", "--disable-default-apps",
                      "--user-data-dir=" + self.profile,
                      "--window-size=%d,%d" % (max(width, 400), max(height, 400))):
                options.add_argument(a)
            options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
            driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                      options=options)
        else:
            self.profile = getattr(driver, "profile_dir", "")
        self.driver = driver
        self.set_viewport(width, height, ratio)

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def set_viewport(self, width, height, ratio=1):
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})

    def screenshot(self):
        return base64.b64decode(self.cdp("Page.captureScreenshot", {"format": "png"})["data"])

    def mouse(self, kind, x, y, button, buttons, pointer="mouse"):
        self.cdp("Input.dispatchMouseEvent", {
            "type": {"move": "mouseMoved", "down": "mousePressed", "up": "mouseReleased"}[kind],
            "x": x, "y": y, "button": button, "buttons": buttons,
            "clickCount": 0 if kind == "move" else 1, "pointerType": pointer})

    def mouse_path(self, points, button, buttons, pointer="mouse"):
        for x, y in points:
            self.mouse("move", x, y, button, buttons, pointer)

    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent", {
            "type": {"start": "touchStart", "move": "touchMove", "end": "touchEnd", "cancel": "touchCancel"}[kind],
            "touchPoints": [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1} for (x, y) in points]})

    def key(self, key):
        code = {" ": ("Space", 32, " "), "Enter": ("Enter", 13, "\r"), "Tab": ("Tab", 9, ""),
                "ArrowRight": ("ArrowRight", 39, "")}[key]
        for kind in ("keyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": code[0], "windowsVirtualKeyCode": code[1],
                "text": code[2] if kind == "keyDown" else ""})

    def print_pdf(self, sheet=None):
        """`sheet` None: the page's own @page size; else (width, height) in
        inches of the sheet the browser hands the page."""
        if sheet is None:
            params = {"preferCSSPageSize": True, "printBackground": True}
        else:
            params = {"preferCSSPageSize": False, "printBackground": True,
                      "paperWidth": sheet[0], "paperHeight": sheet[1], "landscape": False}
        return base64.b64decode(self.cdp("Page.printToPDF", params)["data"])

    def print_media(self, on):
        self.cdp("Emulation.setEmulatedMedia", {"media": "print" if on else ""})

    def requests(self, page):
        urls = []
        for entry in self.driver.get_log("performance"):
            m = json.loads(entry["message"])["message"]
            # The page's own, not the browser's start page before it.
            if m["method"] == "Network.requestWillBeSent" and m["params"].get("documentURL") == page:
                urls.append(m["params"]["request"]["url"])
        return urls

    def quit(self):
        try:
            self.driver.quit()
        finally:
            if self.profile:
                shutil.rmtree(self.profile, ignore_errors=True)


# --- Firefox over WebDriver BiDi -----------------------------------------------------


def bidi_value(v):
    """A BiDi remote value as Python."""
    t = v.get("type")
    if t in ("undefined", "null"):
        return None
    if t in ("string", "boolean"):
        return v["value"]
    if t == "number":
        n = v["value"]
        if isinstance(n, str):  # NaN, -0, Infinity
            return float(n.replace("-0", "0")) if n != "NaN" else float("nan")
        return n
    if t in ("array", "set"):
        return [bidi_value(x) for x in v.get("value", [])]
    if t in ("object", "map"):
        return {(k if isinstance(k, str) else bidi_value(k)): bidi_value(x) for k, x in v.get("value", [])}
    return v  # nodes, windows: not used by the tests


def bidi_arg(a):
    if a is None:
        return {"type": "null"}
    if isinstance(a, bool):
        return {"type": "boolean", "value": a}
    if isinstance(a, (int, float)):
        return {"type": "number", "value": a}
    if isinstance(a, str):
        return {"type": "string", "value": a}
    if isinstance(a, (list, tuple)):
        return {"type": "array", "value": [bidi_arg(x) for x in a]}
    raise TypeError(a)


class Firefox(Browser):
    engine = "firefox"
    # No pen (Firefox's actions have none), no keys on a button (a headless
    # window never has the focus, so Space and Enter click nothing).
    can = frozenset({"touch", "right-button", "pixel-ratio", "print-pdf", "requests", "zoom"})

    def __init__(self, width, height, ratio=1):
        import websocket
        self.profile = tempfile.mkdtemp(prefix="lesson-web-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # No first-run pages, updates or telemetry: the test's requests are the page's.
            for pref, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("app.update.disabledForTesting", "true"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("network.captive-portal-service.enabled", "false"),
                                ("browser.safebrowsing.update.enabled", "false"),
                                ("extensions.update.enabled", "false"),
                                ("full-screen-api.allow-trusted-requests-only", "false"),
                                # A headless window has the focus, as the only window on a screen.
                                ("focusmanager.testmode", "true")):
                f.write("user_pref(%s, %s);\n" % (json.dumps(pref), value))
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port", "0",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        url = None
        end = time.monotonic() + 60
        for line in self.process.stderr:
            m = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if m:
                url = m.group(1)
                break
            if time.monotonic() > end:
                break
        if not url:
            self.quit()
            raise RuntimeError("firefox-esr did not start its WebDriver BiDi server")
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.ws = websocket.create_connection(url + "/session", suppress_origin=True, timeout=120)
        self.next_id = 0
        self.events = []
        self.command("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
        self.context = self.command("browsingContext.getTree")["contexts"][0]["context"]
        self.set_viewport(width, height, ratio)

    def command(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            m = json.loads(self.ws.recv())
            if m.get("type") == "event":
                self.events.append(m)
                continue
            if m.get("id") != self.next_id:
                continue
            if m.get("type") == "error":
                raise RuntimeError("%s: %s: %s" % (method, m.get("error"), m.get("message")))
            return m["result"]

    def get(self, url):
        self.command("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def call(self, declaration, args):
        r = self.command("script.callFunction", functionDeclaration=declaration, awaitPromise=True,
                         arguments=[bidi_arg(a) for a in args], target={"context": self.context},
                         userActivation=True)
        if r.get("type") == "exception":
            raise RuntimeError("script: " + r["exceptionDetails"].get("text", ""))
        return bidi_value(r["result"])

    def execute_script(self, js, *args):
        return self.call("function() {" + js + "\n}", args)

    def execute_async_script(self, js, *args):
        return self.call("function(...a) { return new Promise((done) => { (function() {" + js +
                         "\n}).apply(this, a.concat([done])); }); }", args)

    def set_viewport(self, width, height, ratio=1):
        self.command("browsingContext.setViewport", context=self.context,
                     viewport={"width": width, "height": height}, devicePixelRatio=ratio)

    def screenshot(self):
        return base64.b64decode(self.command("browsingContext.captureScreenshot", context=self.context)["data"])

    def actions(self, source):
        self.command("input.performActions", context=self.context, actions=[source])

    def mouse(self, kind, x, y, button, buttons, pointer="mouse"):
        steps = [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport", "duration": 0}]
        if kind == "down":
            steps.append({"type": "pointerDown", "button": BUTTON_NUMBER[button]})
        elif kind == "up":
            steps.append({"type": "pointerUp", "button": BUTTON_NUMBER[button]})
        self.actions({"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer}, "actions": steps})

    def mouse_path(self, points, button, buttons, pointer="mouse"):
        steps = [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport", "duration": 0}
                 for x, y in points]
        self.actions({"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer}, "actions": steps})

    def touch(self, kind, points):
        if kind == "cancel":
            raise Unsupported("WebDriver BiDi has no way to cancel a touch")
        steps = []
        if points:
            x, y = points[0]
            steps.append({"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport", "duration": 0})
        if kind == "start":
            steps.append({"type": "pointerDown", "button": 0})
        elif kind == "end":
            steps.append({"type": "pointerUp", "button": 0})
        self.actions({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps})

    def key(self, key):
        self.actions({"type": "key", "id": "keyboard",
                      "actions": [{"type": "keyDown", "value": KEYS[key]}, {"type": "keyUp", "value": KEYS[key]}]})

    def print_pdf(self, sheet=None):
        """`sheet` None: the A4 sheet, laid as the page asks (Firefox follows
        @page's size); else (width, height) in inches, taken as portrait."""
        params = {"context": self.context, "background": True, "shrinkToFit": False}
        if sheet is not None:
            params["page"] = {"width": sheet[0] * 2.54, "height": sheet[1] * 2.54}
            params["orientation"] = "portrait"
        return base64.b64decode(self.command("browsingContext.print", **params)["data"])

    def watch_requests(self):
        self.command("session.subscribe", events=["network.beforeRequestSent"])

    def requests(self, page):
        return [e["params"]["request"]["url"] for e in self.events
                if e.get("method") == "network.beforeRequestSent"]

    def quit(self):
        try:
            if getattr(self, "ws", None):
                try:
                    self.command("browser.close")
                except Exception:
                    pass
                self.ws.close()
        finally:
            if getattr(self, "process", None):
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)


# --- WebKitGTK ------------------------------------------------------------------------


class Display:
    """A private X server for the engines that need one."""

    def __init__(self, width=1280, height=1024):
        r, w = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (width, height),
                                         "-nolisten", "tcp"],
                                        pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKit(WebDriven):
    engine = "webkit"
    # No touch and no pen; the right button's release arrives as the left
    # one's (a button still held), so no right-button gesture either.
    can = frozenset({"keys"})

    def __init__(self, width, height, ratio=1):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        if ratio != 1:
            raise Unsupported("WebKitWebDriver cannot set the pixel ratio")
        self.display = Display()
        os.environ["DISPLAY"] = self.display.name
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        try:
            self.driver = webdriver.WebKitGTK(executable_path=shutil.which("WebKitWebDriver") or "/usr/bin/WebKitWebDriver",
                                              options=options)
        except Exception:
            self.display.stop()
            raise
        self.set_viewport(width, height, ratio)

    def set_viewport(self, width, height, ratio=1):
        # The window's size includes MiniBrowser's own bars: take them away.
        self.driver.set_window_rect(x=0, y=0, width=width, height=height)
        for _ in range(3):
            vw, vh = self.driver.execute_script("return [innerWidth, innerHeight]")
            if (vw, vh) == (width, height):
                return
            r = self.driver.get_window_rect()
            self.driver.set_window_rect(x=0, y=0, width=r["width"] + width - vw, height=r["height"] + height - vh)
            time.sleep(0.1)
        vw, vh = self.driver.execute_script("return [innerWidth, innerHeight]")
        if (vw, vh) != (width, height):
            self.quit()
            raise Unsupported("MiniBrowser's window cannot show a %d x %d viewport (got %d x %d)" % (width, height, vw, vh))

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def pointer(self, kind):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        return ActionBuilder(self.driver, mouse=PointerInput(kind, kind), duration=0)

    def mouse(self, kind, x, y, button, buttons, pointer="mouse"):
        a = self.pointer(pointer)
        a.pointer_action.move_to_location(round(x), round(y))
        if kind == "down":
            a.pointer_action.pointer_down(BUTTON_NUMBER[button])
        elif kind == "up":
            a.pointer_action.pointer_up(BUTTON_NUMBER[button])
        a.perform()

    def mouse_path(self, points, button, buttons, pointer="mouse"):
        a = self.pointer(pointer)
        for x, y in points:
            a.pointer_action.move_to_location(round(x), round(y))
        a.perform()

    def touch(self, kind, points):
        raise Unsupported("WebKitGTK's WebDriver has no touch input")

    def key(self, key):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).key_down(KEYS[key]).key_up(KEYS[key]).perform()

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.display.stop()


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}


def start(width, height, ratio=1):
    return ENGINES[ENGINE](width, height, ratio)

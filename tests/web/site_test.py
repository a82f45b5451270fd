"""The lesson from a web address (the folder scripts/web writes for a web
host), served here from 127.0.0.1: it can be installed, it opens and works
with the server gone once it has been visited, and a new version on the
server is what the next visit shows and what is kept from then on."""
import functools
import http.server
import os
import re
import shutil
import tempfile
import threading
import unittest

from harness import (GRID, PAGE, Input, is_grid_grey, is_red, needs, settle, shot, start_browser, stop_browser,
                     wait_for)

SITE = os.environ.get("LESSON_SITE", os.path.join(os.path.dirname(os.path.abspath(PAGE)), "site"))


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Host:
    """A static web host on 127.0.0.1 over a folder; it can be stopped and
    started again at the same address, as a school's server going away."""

    def __init__(self, folder):
        self.folder = folder
        self.port = 0
        self.server = None
        self.start()

    def start(self):
        handler = functools.partial(Quiet, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.server.server_port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.port


class Site(unittest.TestCase):
    def setUp(self):
        if not os.path.exists(os.path.join(SITE, "index.html")):
            raise unittest.SkipTest("no site at " + SITE + " (scripts/web builds it)")
        self.folder = tempfile.mkdtemp(prefix="lesson-site-")
        shutil.copytree(SITE, self.folder, dirs_exist_ok=True)
        self.host = Host(self.folder)
        self.driver = start_browser()

    def tearDown(self):
        stop_browser(self.driver)
        try:
            self.host.stop()
        except Exception:
            pass
        shutil.rmtree(self.folder, ignore_errors=True)

    def visit(self):
        """Opens the address as a pupil would and waits for the lesson."""
        d = self.driver
        d.get(self.host.url)
        wait_for(d, lambda: d.execute_script("return document.documentElement.dataset.ready === 'true'"),
                 what="the lesson to start")
        settle(d)

    def kept(self):
        """Once the worker has the page: whether it controls this one."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "if (!('serviceWorker' in navigator)) { done('no service workers'); return; }"
            "navigator.serviceWorker.getRegistration().then(async (r) => {"
            "  const keys = await caches.keys();"
            "  done(r && r.active && navigator.serviceWorker.controller && keys.length ? 'kept' : 'not yet');"
            "}, (e) => done('failed: ' + e));")

    def wait_kept(self):
        d = self.driver
        state = [None]

        def ready():
            state[0] = self.kept()
            if state[0] == "not yet":
                d.get(self.host.url)  # a worker takes the pages opened after it started
            return state[0] == "kept"
        try:
            wait_for(d, ready, timeout=20, what="the page to be kept")
        except AssertionError:
            if state[0] == "no service workers":
                raise unittest.SkipTest("%s under automation has no service workers" % d.engine)
            raise

    def works(self):
        """The figure as at start, and "方眼" shows the grid."""
        s = shot(self.driver)
        self.assertTrue(is_red(s.canvas(312, 352)), "no figure")
        Input(self.driver).click_client(*GRID)
        settle(self.driver)
        self.assertTrue(is_grid_grey(shot(self.driver).canvas(125, 37)), "方眼 shows no grid")

    def marker(self):
        return self.driver.execute_script(
            "const m = document.querySelector('meta[name=lesson-build]'); return m ? m.content : ''")

    def test_installable_then_offline_then_a_new_version_replaces_the_kept_one(self):
        d = self.driver
        self.visit()
        if "devtools" in d.can:
            errors = d.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            self.assertEqual(errors, [])
            manifest = d.cdp("Page.getAppManifest")
            self.assertEqual(manifest.get("errors"), [])
        self.wait_kept()

        # The server gone: the page opens again and works.
        self.host.stop()
        self.visit()
        self.works()

        # A new build on the server: another page, another worker.
        with open(os.path.join(self.folder, "index.html"), encoding="utf-8") as f:
            page = f.read()
        with open(os.path.join(self.folder, "index.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("</head>", '<meta name="lesson-build" content="2">\n</head>', 1))
        with open(os.path.join(self.folder, "sw.js"), encoding="utf-8") as f:
            worker = f.read()
        with open(os.path.join(self.folder, "sw.js"), "w", encoding="utf-8") as f:
            f.write(re.sub(r"'heikousen-[0-9a-f]+'", "'heikousen-0000000000000002'", worker, count=1))
        self.host.start()
        self.visit()
        self.assertEqual(self.marker(), "2", "the next visit showed the kept page, not the new one")
        # Kept from then on: the server gone again, the new one opens.
        wait_for(d, lambda: d.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "caches.keys().then((k) => done(k.length === 1 && k[0] === 'heikousen-0000000000000002'))"),
            timeout=20, what="the new worker to keep its own files only")
        self.host.stop()
        self.visit()
        self.assertEqual(self.marker(), "2", "offline, the old version came back")
        self.works()


if __name__ == "__main__":
    unittest.main()

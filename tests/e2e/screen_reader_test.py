"""What a screen reader hears of the figure moved by keys, on the real window.

Everything runs privately, started here and ended here by process group: a
D-Bus session bus of our own (a configuration that activates nothing), the
accessibility bus (at-spi-bus-launcher) and its registry (at-spi2-registryd),
an Xvfb, and the real program with Qt's AT-SPI bridge always on. This process
is the screen reader: it listens on the accessibility bus with pyatspi as
Orca does, finds the drawing area by its Japanese name, and presses real keys
through XTest (xdotool). The words Orca would speak are the new description
as the change event itself carries it (its value, not the object read again
afterwards); the measures are read from the labels on the screen, through
AT-SPI as well.

Run as: /usr/bin/python3 screen_reader_test.py PROGRAM
(LESSON_PROGRAM may name the program instead; LESSON_E2E_ARTEFACT_DIR is
where the logs of a failed run are kept.)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = os.environ.get("LESSON_PROGRAM", "")
ARTEFACTS = os.environ.get("LESSON_E2E_ARTEFACT_DIR", tempfile.gettempdir())

AREA_NAME = "図：平行線ℓとm、点Ａ、Ｂ、Ｃ"
AREA_HELP = ("Ａ、Ｂ、Ｃのキーで点を選び、矢印キーで1ピクセルずつ、Shift キーを押しながらなら10ピクセルずつ動かします。"
             "Esc キーで点を離します。")
ANGLE_BOX = "角の大きさを表示"
# The measure labels are named by their own text; their descriptions say which they are.
MEASURE_DESCRIPTIONS = ("∠ａ の大きさ（度）", "∠ｂ の大きさ（度）", "∠ｃ の大きさ（度）。∠ａ と ∠ｂ の和")
DESCRIPTION_CHANGED = "object:property-change:accessible-description"
NAME_CHANGED = "object:property-change:accessible-name"
FOCUSED = "object:state-changed:focused"
NOT_TEXT = "<not text> "

# Set by setUpModule once the buses run: pyatspi finds the accessibility bus
# through the session bus when it is first imported.
pyatspi = None
GLib = None


class Failed(Exception):
    pass


def deadline(seconds):
    end = time.monotonic() + seconds
    return lambda: time.monotonic() < end


class Processes:
    """Children, each in a process group of its own, ended in reverse order."""

    def __init__(self, folder):
        self.folder = folder
        self.children = []

    def start(self, name, argv, env, pass_fds=()):
        log = open(os.path.join(self.folder, name + ".log"), "ab")
        try:
            p = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                 pass_fds=pass_fds, start_new_session=True)
        except OSError as e:
            raise Failed("could not start %s (%s): %s" % (name, argv[0], e)) from e
        finally:
            log.close()
        self.children.append((name, p))
        return p

    def log(self, name):
        try:
            with open(os.path.join(self.folder, name + ".log"), encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self, p):
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            except ProcessLookupError:
                p.wait()
        # Whatever the child left in its group (the launcher's bus daemon).
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def stop_all(self):
        for _, p in reversed(self.children):
            self.stop(p)
        self.children.clear()


def read_line_from(make, what):
    """Starts a child that writes one line (an address, a display number) to
    a pipe, and returns the line."""
    r, w = os.pipe()
    try:
        p = make(w)
    finally:
        os.close(w)
    with os.fdopen(r) as f:
        line = f.readline().strip()
    if not line:
        raise Failed("%s wrote nothing and ended with %s" % (what, p.poll()))
    return line


class Desktop:
    """The private session: buses, registry, X server."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="lesson-a11y-")
        self.processes = Processes(self.folder)
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        for tool in ("dbus-daemon", "dbus-send", "Xvfb", "xdotool", "/usr/libexec/at-spi-bus-launcher",
                     "/usr/libexec/at-spi2-registryd"):
            if shutil.which(tool) is None:
                raise Failed("%s is missing (packages dbus-daemon, dbus-bin, xvfb, xdotool, at-spi2-core)" % tool)
        # Our own session bus: listens in our folder only and activates no
        # service, so nothing starts that this test does not start and end.
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    "<busconfig><type>session</type><listen>unix:dir=%s</listen>"
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n' % self.folder)
        address = read_line_from(
            lambda w: self.processes.start("session-bus", ["dbus-daemon", "--config-file=" + config, "--nofork",
                                                           "--print-address=%d" % w], os.environ, (w,)),
            "dbus-daemon")
        display = ":" + read_line_from(
            lambda w: self.processes.start("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-r",
                                                    "-nolisten", "tcp"], os.environ, (w,)),
            "Xvfb")
        runtime = os.path.join(self.folder, "runtime")
        home = os.path.join(self.folder, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("AT_SPI", "DBUS_", "QT_", "XDG_"))}
        self.env.update(DBUS_SESSION_BUS_ADDRESS=address, DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("NO_AT_BRIDGE", None)
        self.display = display

        # The accessibility bus, on at once, and its registry, started here
        # rather than activated by the bus so that this test owns it.
        self.processes.start("at-spi-bus-launcher",
                             ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"], self.env)
        a11y = self._wait_for_a11y_bus()
        self.processes.start("at-spi2-registryd", ["/usr/libexec/at-spi2-registryd"],
                             dict(self.env, AT_SPI_BUS_ADDRESS=a11y))
        if not self._wait_for_name(a11y, "org.a11y.atspi.Registry"):
            raise Failed("at-spi2-registryd did not take its name on the accessibility bus; its log:\n" +
                         self.processes.log("at-spi2-registryd"))
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=address, DISPLAY=display, AT_SPI_BUS_ADDRESS=a11y)

    def _dbus(self, address, *args):
        return subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", *args], env=self.env,
                              capture_output=True, text=True, timeout=10)

    def _wait_for_a11y_bus(self):
        more = deadline(10)
        reply = None
        while more():
            reply = self._dbus(self.env["DBUS_SESSION_BUS_ADDRESS"], "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.a11y.Bus.GetAddress")
            if reply.returncode == 0 and '"' in reply.stdout:
                return reply.stdout.split('"')[1]
            time.sleep(0.05)
        raise Failed("at-spi-bus-launcher gave no accessibility bus (%s); its log:\n%s" %
                     (reply.stderr.strip() if reply else "", self.processes.log("at-spi-bus-launcher")))

    def _wait_for_name(self, address, name):
        more = deadline(10)
        while more():
            reply = self._dbus(address, "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus.NameHasOwner", "string:" + name)
            if reply.returncode == 0 and "boolean true" in reply.stdout:
                return True
            time.sleep(0.05)
        return False

    def close(self):
        self.processes.stop_all()
        shutil.rmtree(self.folder, ignore_errors=True)


desktop = None


def setUpModule():
    global desktop, pyatspi, GLib
    if not PROGRAM or not os.access(PROGRAM, os.X_OK):
        raise Failed("no program to test: pass its path (got %r)" % PROGRAM)
    desktop = Desktop()
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib as glib
        import pyatspi as atspi
    except (ImportError, ValueError) as e:
        desktop.close()
        raise Failed("pyatspi cannot be loaded (package python3-pyatspi, run by Debian's /usr/bin/python3): %s" %
                     e) from e
    pyatspi, GLib = atspi, glib


def tearDownModule():
    if desktop is not None:
        desktop.close()


def pump():
    """Lets the accessibility bus deliver what has arrived (events, replies)."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(cond, seconds=10):
    more = deadline(seconds)
    while True:
        pump()
        got = cond()
        if got or not more():
            return got
        time.sleep(0.01)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def has(node, state):
    return node.getState().contains(state)


class ScreenReader(unittest.TestCase):
    def setUp(self):
        # Listening before the program starts, as Orca does: the bridge
        # learns of the listener from the registry.
        self.events = []
        self.locus = None  # the object that has the focus as the events tell it, in their order
        self.listener = self._heard
        pyatspi.Registry.registerEventListener(self.listener, DESCRIPTION_CHANGED, NAME_CHANGED, FOCUSED)
        env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
                   CUPS_SERVER=os.path.join(desktop.folder, "no-cups"))
        self.log_name = "program-" + self._testMethodName
        self.program = desktop.processes.start(self.log_name, [PROGRAM], env)
        self.addCleanup(self._end_program)
        self.app = wait_until(self._application, 30)
        if not self.app:
            raise Failed("the program never reached the accessibility bus (running: %s); its log:\n%s" %
                         (self.program.poll() is None, desktop.processes.log(self.log_name)))
        self.area = wait_until(lambda: self._find(name=AREA_NAME), 10)
        self.assertTrue(self.area, "no object named %s" % AREA_NAME)
        # What a window manager does for a new window: give it the keyboard.
        window = wait_until(self._window, 10)
        self.assertTrue(window, "the program mapped no window")
        self.xdotool("windowfocus", window)
        frame = self.app[0]
        self.assertTrue(wait_until(lambda: has(frame, pyatspi.STATE_ACTIVE), 10), "the window never became active")

    def _heard(self, event):
        # The words as the event itself carries them, which is what Orca
        # speaks of a description change; a value that is not text (Qt 6.4's
        # own event sends the object) is kept as such, to be reported.
        # Orca speaks a description change only of the object that last
        # took the focus: whether this one did is kept with the words.
        source = event.source
        if source is None:
            return
        if event.type.startswith(FOCUSED):
            if event.detail1:
                self.locus = source.name
            return
        words = event.any_data
        if not isinstance(words, str):
            words = NOT_TEXT + type(words).__name__
        self.events.append((event.type, source.name, words, source.name == self.locus))

    def _end_program(self):
        pyatspi.Registry.deregisterEventListener(self.listener, DESCRIPTION_CHANGED, NAME_CHANGED, FOCUSED)
        running = self.program.poll() is None
        desktop.processes.stop(self.program)
        log = desktop.processes.log(self.log_name)
        if self._outcome_failed():
            path = os.path.join(ARTEFACTS, "ScreenReader.%s-program.log" % self._testMethodName)
            try:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(log)
                sys.stderr.write("the program's log: %s\nthe events heard: %r\n" % (path, self.events))
            except OSError:
                pass
        self.assertTrue(running, "the program ended by itself; its log:\n" + log)
        for report in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"):
            self.assertNotIn(report, log, "the program reported a fault")

    def _outcome_failed(self):
        outcome = getattr(self, "_outcome", None)
        result = getattr(outcome, "result", None)
        return bool(result and (result.failures or result.errors))

    def _application(self):
        if self.program.poll() is not None:
            return True  # ended: reported by the caller
        desktop_root = pyatspi.Registry.getDesktop(0)
        for app in desktop_root:
            if app is not None and app.get_process_id() == self.program.pid and app.childCount > 0:
                return app
        return None

    def _window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)],
                               env=desktop.env, capture_output=True, text=True, timeout=10).stdout.split()
        return found[0] if found else None

    def _find(self, name=None, description=None):
        for node in descendants(self.app):
            if (name is None or node.name == name) and (description is None or node.description == description):
                return node
        return None

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=desktop.env, capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 0, "xdotool %s: %s" % (" ".join(args), done.stderr))

    def focused(self):
        for node in descendants(self.app):
            if has(node, pyatspi.STATE_FOCUSED):
                return node
        return None

    def tab_to(self, target, backwards=False):
        """Tabs until target has the focus, each key once the last one moved
        the focus; the names passed on the way."""
        passed = []
        for _ in range(60):
            now = self.focused()
            if now is not None and has(target, pyatspi.STATE_FOCUSED):
                return passed
            passed.append(now.name if now is not None else None)
            self.xdotool("key", "shift+Tab" if backwards else "Tab")
            wait_until(lambda: self.focused() not in (None, now), 5)
        self.fail("the focus never reached %s; passed: %r" % (target.name, passed))

    def told(self):
        """The words announced for the drawing area, in order."""
        return [words for kind, source, words, _ in self.events if kind == DESCRIPTION_CHANGED and source == AREA_NAME]

    def spoken(self):
        """Of those, the words Orca speaks: told while the area had the focus."""
        return [words for kind, source, words, focused in self.events
                if kind == DESCRIPTION_CHANGED and source == AREA_NAME and focused]

    def wait_told(self, words, seconds=10):
        wait_until(lambda: self.told() and self.told()[-1] == words, seconds)
        self.assertEqual(self.told()[-1:], [words], "all the words told: %r" % self.told())
        self.assertFalse([w for w in self.told() if w.startswith(NOT_TEXT)],
                         "a change was told without its words: %r" % self.told())
        # What a screen reader reads when it asks the area itself.
        self.assertEqual(self.area.description, words)

    def measures(self):
        labels = [self._find(description=d) for d in MEASURE_DESCRIPTIONS]
        self.assertTrue(all(labels), "measure labels not found")
        return [label.name.strip() if has(label, pyatspi.STATE_SHOWING) else None for label in labels]

    def choose_c_and_move_it(self):
        """C, then three steps to the right; each key's release is a rest."""
        self.xdotool("key", "c")
        self.wait_told("点Ｃを選びました。矢印キーで動かします。左から300、上から350。")
        self.xdotool("key", "Right", "Right", "Right")

    def test_the_place_of_c_is_told_once_the_keys_rest_and_not_the_hidden_measures(self):
        self.assertEqual(self.area.name, AREA_NAME)
        passed = self.tab_to(self.area)
        self.assertEqual(passed[-1], "初期画面", "the area comes after the top row")
        self.assertEqual(self.measures(), [None, None, None], "measures shown before \"angle\" is checked")
        self.choose_c_and_move_it()
        self.wait_told("点Ｃを動かしました。左から303、上から350。")
        self.assertFalse([w for w in self.told() if "∠" in w], "a measure was told while hidden")
        self.assertEqual(self.spoken(), self.told(), "told while the area did not have the focus")

        # Leaving: the area's help again, for whoever reads the area later,
        # but not spoken on the way out.
        self.xdotool("key", "Tab")
        self.wait_told(AREA_HELP)
        self.assertNotEqual(self.locus, AREA_NAME)
        self.assertNotIn(AREA_HELP, self.spoken())

    def test_with_angle_checked_the_measures_on_the_screen_are_told(self):
        box = wait_until(lambda: self._find(name=ANGLE_BOX), 5)
        self.assertTrue(box)
        self.tab_to(box)
        self.xdotool("key", "space")
        self.assertTrue(wait_until(lambda: has(box, pyatspi.STATE_CHECKED), 10), "\"angle\" did not get checked")
        self.assertTrue(wait_until(lambda: None not in self.measures(), 10))
        self.assertEqual(self.measures(), ["34", "37", "71"])
        self.tab_to(self.area, backwards=True)

        self.choose_c_and_move_it()
        self.wait_told("点Ｃを動かしました。左から303、上から350。∠ａ 34度、∠ｂ 37度、∠ｃ 71度。")
        self.assertEqual(self.measures(), ["34", "37", "71"])
        # Far enough up for the measures to change: the words follow the labels.
        self.xdotool("key", "shift+Up", "shift+Up", "shift+Up")
        self.assertTrue(wait_until(lambda: "上から320" in self.told()[-1], 10), "all the words told: %r" % self.told())
        a, b, c = self.measures()
        self.assertNotEqual([a, b, c], ["34", "37", "71"], "the measures did not follow C")
        self.assertEqual(int(a) + int(b), int(c))
        self.wait_told("点Ｃを動かしました。左から303、上から320。∠ａ %s度、∠ｂ %s度、∠ｃ %s度。" % (a, b, c))

if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)

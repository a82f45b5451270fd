#!/usr/bin/python3
"""WebKitGTK's own printing of the page, which its WebDriver cannot reach: a
WebKit web view (python3-gi, gir1.2-webkit2-4.1) in a window at the screen's
top-left corner of the X display in $DISPLAY, real pointer input through
xdotool, and the page's window.print() answered by WebKit's print operation
to a PDF file on the sheet given, with no dialog.

Usage: webkit_print.py PAGE OUT.pdf WIDTH_MM HEIGHT_MM
Draws a memo stroke from canvas (100, 262) to (300, 262), shows the grid,
presses "印刷" and answers the name dialog with "山田". Exits 0 once the
PDF is written.
"""
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

PAGE, OUT, SHEET_W, SHEET_H = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
AREA = (10, 50)
MEMO, GRID, PRINT = (492, 24), (872, 80), (872, 600)

window = Gtk.Window()
window.set_decorated(False)
window.move(0, 0)
window.set_default_size(917, 687)
view = WebKit2.WebView()
window.add(view)
window.show_all()
outcome = {"code": 1}


def fail(why):
    print("webkit_print: " + why, file=sys.stderr)
    Gtk.main_quit()


def js(script, then=None):
    def done(v, result):
        value = v.evaluate_javascript_finish(result)
        if then:
            then(value.to_string() if value is not None else "")
    view.evaluate_javascript(script, -1, None, None, None, done)


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def canvas(x, y):
    return AREA[0] + x, AREA[1] + y


def drive():
    xdo("mousemove", *MEMO, "click", 1)
    xdo("mousemove", *canvas(100, 262), "mousedown", 1)
    for x in range(104, 301, 4):
        xdo("mousemove", *canvas(x, 262))
    xdo("mouseup", 1)
    xdo("mousemove", *GRID, "click", 1)
    GLib.timeout_add(300, ask)
    return False


def ask():
    xdo("mousemove", *PRINT, "click", 1)
    GLib.timeout_add(300, answer)
    return False


def answer():
    js("const d = document.getElementById('ask');"
       "if (d.open) { d.querySelector('input').value = '山田'; d.querySelector('button[value=ok]').click(); }"
       "String(d.open)")
    return False


def on_print(v, operation):
    settings = Gtk.PrintSettings()
    settings.set_printer("Print to File")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, "file://" + OUT)
    operation.set_print_settings(settings)
    setup = Gtk.PageSetup()
    setup.set_paper_size(Gtk.PaperSize.new_custom("sheet", "sheet", SHEET_W, SHEET_H, Gtk.Unit.MM))
    setup.set_orientation(Gtk.PageOrientation.PORTRAIT)
    operation.set_page_setup(setup)

    def finished(*_):
        outcome["code"] = 0
        Gtk.main_quit()
    operation.connect("finished", finished)
    operation.connect("failed", lambda o, e: fail("printing failed: %s" % e))
    operation.print_()
    return True


def ready(value):
    if value == "true":
        GLib.timeout_add(200, drive)
    else:
        GLib.timeout_add(100, lambda: js("String(document.documentElement.dataset.ready === 'true')", ready) and False)


view.connect("print", on_print)
view.connect("load-changed", lambda v, e: e == WebKit2.LoadEvent.FINISHED and ready(""))
view.load_uri("file://" + PAGE)
GLib.timeout_add_seconds(60, lambda: fail("timed out"))
Gtk.main()
sys.exit(outcome["code"])

#!/usr/bin/python3
"""The page in Debian's headless Chromium: the time from opening the file
to the lesson's first frame, and during a scripted drag of C (2,000 moves
by DevTools' Input domain, which delivers one move a frame as a real mouse
does once Chromium aligns input to frames) each frame's main-thread time
and the frames dropped, read from Chromium's own trace.

Main-thread time of a frame: the CPU time of the page's renderer main
thread in its top-level tasks (input dispatch, the animation-frame
callback, style, layout, paint, commit) from the end of one BeginMainFrame
to the end of the next; waits for the compositor do not count. A frame is dropped
when the compositor reports it so (PipelineReporter, STATE_DROPPED) while
the drag runs. The moments the harness reads the trace (every 100 moves)
count in neither: the frame that holds one carries the trace's own flush.

With --step MODULE (bench/web's drag step built for the web as one
script), it first runs that in a page of its own and prints its line
"drag_step ...", the same step as under Node, in the browser's engine.

With --breakdown the trace also holds the DevTools timeline, and where a
frame's main-thread time goes is printed: the time a frame of the drag
spends in each kind of work (script in the page's handlers and its
animation frame, style, layout, paint, ...), nested kinds counted inside
the ones that hold them, and the script's own time by function from V8's
sampling profiler. The timeline's and the profiler's own cost makes the
frames slower: read the shares, not the totals, from such a run.

The same drag is also measured on a floor page, which takes the pointer
as the lesson's drawing area does and asks for an animation frame on every
move, doing nothing in it: what a frame costs this browser and this
harness when the page does no work of its own; and on a painting floor,
the same page with a canvas of the raster's size to which each frame puts
as many pixels as the lesson's raster changes in a frame of this drag (at
the median), as one block: the least a page that shows the drag pays.

With --longest N (the timeline traced too) the N frames of the drag with
the most main-thread time are listed, each with its longest tasks and what
ran inside them: where the maxima come from.

Usage: page_bench.py PAGE [MOVES] [--step MODULE] [--breakdown] [--longest N]
"""
import bisect
import json
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

import harness  # noqa: E402

# Few categories, so the trace buffer holds a whole drag: top-level tasks,
# and the frames' own events (BeginMainFrame, PipelineReporter).
CATEGORIES = "toplevel,benchmark"
TIMELINE = "devtools.timeline"
GC = ("disabled-by-default-v8.gc", "blink_gc")
CHUNK = 100
READ_SETTLES = 50000  # µs after a read of the log in which its flush may still run


def browser(categories=CATEGORIES):
    o = webdriver.ChromeOptions()
    o.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="lesson-bench-profile-")
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--mute-audio",
              "--no-first-run", "--disable-extensions", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
              "--window-size=%d,%d" % (harness.WINDOW_W, harness.WINDOW_H)):
        o.add_argument(a)
    o.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    o.add_experimental_option("perfLoggingPrefs", {"enableNetwork": False, "enablePage": False,
                                                   "traceCategories": categories})
    d = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"), options=o)
    d.profile_dir = profile
    harness.metrics(d, harness.WINDOW_W, harness.WINDOW_H)
    return d


def trace_events(driver):
    out = []
    for entry in driver.get_log("performance"):
        m = json.loads(entry["message"])["message"]
        if m["method"] == "Tracing.dataCollected":
            out.append(m["params"])
    return out


def first_frame(driver, page):
    """Milliseconds from the navigation's start to the first animation frame
    after the lesson showed its window (the frame that paints it)."""
    driver.get("file://" + page)
    harness.wait_for(driver, lambda: driver.execute_script("return document.documentElement.dataset.ready === 'true'"),
                     what="the lesson to start")
    return driver.execute_script("return performance.getEntriesByName('lesson-first-frame')[0].startTime")


def script_profile(profile, frames):
    """Self time a frame by function (and where it is), from a V8 CPU profile."""
    nodes = {n["id"]: n for n in profile["nodes"]}
    own = {}
    deltas = profile.get("timeDeltas", [])
    for sample, dt in zip(profile.get("samples", []), deltas[1:] + [0]):
        f = nodes[sample]["callFrame"]
        key = "%s %s:%d" % (f["functionName"] or "(anonymous)", os.path.basename(f["url"]) or "-", f["lineNumber"] + 1)
        own[key] = own.get(key, 0) + dt
    print("script's own time by function (ms a frame, sampled):")
    for key, us in sorted(own.items(), key=lambda kv: -kv[1])[:20]:
        if key.startswith("(idle)") or key.startswith("(program)"):
            continue
        print("  %-60s %7.3f" % (key, us / 1000.0 / max(1, frames)))


def drag(driver, moves):
    """The drag, and the trace of it. The trace buffer holds a few seconds,
    and ChromeDriver hands over what it holds at each read of the log, so
    the log is read every CHUNK moves and once more at the end."""
    i = harness.Input(driver)
    cx, cy = 300, 350
    events, reads = [], []
    trace_events(driver)
    i.press_canvas(cx, cy)
    t0 = time.monotonic()  # the trace's clock on Linux
    for k in range(moves):
        phase = k % 240
        dx = phase if phase < 120 else 240 - phase
        i.mouse("mouseMoved", harness.AREA_LEFT + cx + dx - 60, harness.AREA_TOP + cy + (k // 7 % 40) - 20, "left")
        if k % CHUNK == CHUNK - 1:
            r0 = time.monotonic()
            events += trace_events(driver)
            reads.append((r0 * 1e6, time.monotonic() * 1e6))
    i.release_canvas(cx, cy)
    t1 = time.monotonic()
    for _ in range(3):
        harness.settle(driver)
        events += trace_events(driver)
    return (t0 * 1e6, t1 * 1e6), reads, events


def analyse(window, reads, events):
    start, end = window
    inside = [e for e in events if start <= e.get("ts", 0) <= end]
    # A read of the log may hand over an event twice.
    inside = list({(e.get("pid"), e.get("tid"), e.get("ts"), e.get("name"), e.get("ph")): e for e in inside}.values())
    begins = [e for e in inside if e.get("name") == "ProxyMain::BeginMainFrame" and e.get("ph") == "X"]
    if not begins:
        sys.exit("page_bench: FAILED: no frames in the trace during the drag")
    # The page's renderer: the main thread that made the most frames.
    counts = {}
    for e in begins:
        counts[(e["pid"], e["tid"])] = counts.get((e["pid"], e["tid"]), 0) + 1
    pid, tid = max(counts, key=counts.get)
    main = [e for e in inside if e["pid"] == pid and e["tid"] == tid and e.get("ph") == "X"]
    tasks = sorted((e["ts"], e.get("tdur", e["dur"])) for e in main
                   if e["name"] in ("ThreadControllerImpl::RunTask", "RunTask"))
    inputs = sorted(e["ts"] for e in main if e["name"] == "WidgetBaseInputHandler::OnHandleInputEvent")
    frames = sorted(e["ts"] + e["dur"] for e in main if e["name"] == "ProxyMain::BeginMainFrame")
    # Frames that handled a move of the drag; those while the log was read
    # (when no move comes) are left out, and so are those that end a read's
    # moment: ChromeDriver ends and restarts the trace to hand it over, and
    # the renderer flushes its trace on its main thread (a task of 1-3 ms
    # with nothing of the page in it, in the frame after every read).
    per_frame = []
    spans = []  # each counted frame's tasks, for --longest
    k = j = 0
    previous = frames[0]
    while k < len(tasks) and tasks[k][0] < previous:
        k += 1
    while j < len(inputs) and inputs[j] < previous:
        j += 1
    for f in frames[1:]:
        busy = 0
        held = []
        while k < len(tasks) and tasks[k][0] < f:
            busy += tasks[k][1]
            held.append(tasks[k])
            k += 1
        moved = False
        while j < len(inputs) and inputs[j] < f:
            moved = True
            j += 1
        if moved and not any(r0 <= f and previous <= r1 + READ_SETTLES for r0, r1 in reads):
            per_frame.append(busy / 1000.0)
            spans.append(held)
        previous = f
    intervals = [(b - a) / 1000.0 for a, b in zip(frames, frames[1:])]
    dropped = 0
    for e in inside:
        if e.get("name") != "PipelineReporter" or e["pid"] != pid:
            continue
        if any(r0 <= e["ts"] <= r1 + READ_SETTLES for r0, r1 in reads):
            continue
        rep = e.get("args", {}).get("frame_reporter", {}) or e.get("args", {}).get("chrome_frame_reporter", {})
        if rep.get("state") == "STATE_DROPPED":
            dropped += 1
    # Where the frames' time went: each timeline event's own duration (its
    # thread time where given) over the frames that handled a move.
    kinds = {}
    for e in main:
        if TIMELINE in e.get("cat", "") and e["ts"] >= frames[0]:
            kinds[e["name"]] = kinds.get(e["name"], 0) + e.get("tdur", e["dur"])
    return per_frame, intervals, dropped, kinds, (spans, main)


def longest(per_frame, detail, count):
    """The `count` frames with the most main-thread time, each with its
    longest tasks and, inside each, the timeline's longest events: what ran."""
    spans, main = detail
    timeline = sorted((e for e in main if any(c in e.get("cat", "") for c in (TIMELINE,) + GC)), key=lambda e: e["ts"])
    starts = [e["ts"] for e in timeline]
    print("the %d longest frames of the drag (ms; each task's longest events inside it):" % count)
    for n in sorted(range(len(per_frame)), key=lambda n: -per_frame[n])[:count]:
        print("  frame %d: %.2f" % (n, per_frame[n]))
        for ts, dur in sorted(spans[n], key=lambda t: -t[1])[:3]:
            lo = bisect.bisect_left(starts, ts)
            inside = [e for e in timeline[lo:] if e["ts"] < ts + dur]
            what = ", ".join("%s %.2f" % (e["name"], e.get("tdur", e["dur"]) / 1000.0)
                             for e in sorted(inside, key=lambda e: -e.get("tdur", e["dur"]))[:6])
            print("    task %.2f: %s" % (dur / 1000.0, what or "-"))


# The painting floor's change a frame: as many pixels as the lesson's
# raster changes in a frame of this drag at the median (its rectangles
# counted pixel by pixel), put as one block.
PAINT_W, PAINT_H = 200, 192

FLOOR_PAGE = """<!DOCTYPE html><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; height: 100%%; overflow: hidden; }
#area { position: absolute; left: %dpx; top: %dpx; width: 802px; height: 626px; background: #fff; touch-action: none; }
canvas { position: absolute; left: 0; top: 0; }</style>
<div id="area"></div>
<script>
const area = document.getElementById('area');
const painting = %s;
let scheduled = false, frame = null;
if (painting) {
  const canvas = document.createElement('canvas');
  canvas.width = 802;
  canvas.height = 626;
  area.appendChild(canvas);
  const ctx = canvas.getContext('2d');
  // Two shades in turn, so every frame changes the pixels it puts.
  const shades = [255, 192].map((v) => {
    const image = new ImageData(%d, %d);
    image.data.fill(v);
    return image;
  });
  let k = 0;
  frame = () => ctx.putImageData(shades[++k %% 2], 100, 100);
}
area.addEventListener('pointerdown', (e) => area.setPointerCapture(e.pointerId));
area.addEventListener('pointermove', (e) => {
  area.getBoundingClientRect();
  if (!scheduled) { scheduled = true; requestAnimationFrame(() => { scheduled = false; if (frame) frame(); }); }
});
document.documentElement.dataset.ready = 'true';
requestAnimationFrame(() => performance.mark('lesson-first-frame'));
</script>
"""


def floor_page(painting):
    """The floor page; `painting`, it also puts a block of the raster's
    size of change to a canvas of the raster's size every frame."""
    f = tempfile.NamedTemporaryFile("w", suffix=".html", prefix="lesson-floor-", delete=False, encoding="utf-8")
    f.write(FLOOR_PAGE % (harness.AREA_LEFT, harness.AREA_TOP, "true" if painting else "false", PAINT_W, PAINT_H))
    f.close()
    return f.name


def drag_step(driver, module):
    """The drag step's line, from the browser's console."""
    html = os.path.join(os.path.dirname(os.path.abspath(module)), "drag_step.html")
    with open(html, "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE html><meta charset="utf-8"><title>drag step</title><script src="%s"></script>\n'
                % os.path.basename(module))
    driver.get("file://" + html)

    def line():
        for entry in driver.get_log("browser"):
            m = re.search(r"drag_step [\d. ]+", entry.get("message", ""))
            if m:
                return m.group(0).strip()
        return None
    return harness.wait_for(driver, line, timeout=120, what="the drag step to finish")


def main():
    args = sys.argv[1:]
    module = None
    breakdown = "--breakdown" in args
    if breakdown:
        args.remove("--breakdown")
    count = 0
    if "--longest" in args:
        k = args.index("--longest")
        count = int(args[k + 1])
        del args[k:k + 2]
    if "--step" in args:
        k = args.index("--step")
        module = args[k + 1]
        del args[k:k + 2]
    page = os.path.abspath(args[0])
    moves = int(args[1]) if len(args) > 1 else 2000
    driver = browser(",".join((CATEGORIES, TIMELINE) + (GC if count else ())) if breakdown or count else CATEGORIES)
    try:
        if module:
            print(drag_step(driver, module), "(in Chromium)")
        floors = []
        for painting in (False, True):
            floor = floor_page(painting)
            first_frame(driver, floor)
            harness.settle(driver)
            floors.append(analyse(*drag(driver, moves))[0])
            os.unlink(floor)
        opens = [first_frame(driver, page) for _ in range(5)]
        harness.settle(driver)
        if breakdown:
            driver.execute_cdp_cmd("Profiler.enable", {})
            driver.execute_cdp_cmd("Profiler.setSamplingInterval", {"interval": 100})
            driver.execute_cdp_cmd("Profiler.start", {})
        window, reads, events = drag(driver, moves)
        profile = driver.execute_cdp_cmd("Profiler.stop", {})["profile"] if breakdown else None
    finally:
        harness.stop_browser(driver)
    per_frame, intervals, dropped, kinds, detail = analyse(window, reads, events)
    refresh = statistics.median(intervals)
    med, worst = statistics.median(per_frame), max(per_frame)
    print("page: %s, %d bytes (%.0f KB; target at most 1 MB)" % (page, os.path.getsize(page),
                                                                   os.path.getsize(page) / 1024))
    print("open to first frame: median %.0f ms of 5 openings (min %.0f, max %.0f; target at most 500 ms)" %
          (statistics.median(opens), min(opens), max(opens)))
    print("drag: %d moves in %.1f s, %d frames with a move, refresh interval %.2f ms" %
          (moves, (window[1] - window[0]) / 1e6, len(per_frame), refresh))
    print("main-thread time a frame: median %.2f ms (target at most 1 ms; %.0f %% of the interval), "
          "max %.2f ms (target at most 3 ms)" % (med, 100 * med / refresh, worst))
    for what, frames in (("the floor page", floors[0]),
                         ("the painting floor (also %d x %d canvas pixels put a frame)" % (PAINT_W, PAINT_H), floors[1])):
        fmed, fworst = statistics.median(frames), max(frames)
        print("  %s, same drag: median %.2f ms, max %.2f ms; the lesson / it: median %.2f, max %.2f" %
              (what, fmed, fworst, med / fmed, worst / fworst))
    print("frames dropped during the drag: %d (target 0; the moments the trace is read are left out)" % dropped)
    if breakdown:
        print("where a frame's main-thread time goes (ms a frame, nested kinds inside the ones that hold them):")
        for name, us in sorted(kinds.items(), key=lambda kv: -kv[1])[:25]:
            print("  %-40s %7.3f" % (name, us / 1000.0 / max(1, len(per_frame))))
        script_profile(profile, len(per_frame))
    if count:
        longest(per_frame, detail, count)


if __name__ == "__main__":
    main()

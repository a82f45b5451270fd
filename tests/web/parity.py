#!/usr/bin/python3
"""The browser's build of the lesson against the desktop's, on every
recorded replay (the fuzz corpus and the seeded sessions).

Runs replay_parity natively and under Node and compares their digests at
every checkpoint (pixels, background picture, controls, title, overlay
objects to 1/1024 px, platform calls) with each other and with
tests/replay/expected.txt: all three must be equal everywhere. The places
are rounded far below a pixel, so the two C libraries' last-bit rounding of
sin, cos and atan cannot tell them apart, while any change a user could see
does.
"""
import argparse
import os
import subprocess
import sys


def run_both(*cmds):
    """Runs the commands side by side; their outputs, parsed."""
    procs = [subprocess.Popen(c, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) for c in cmds]
    outs = [p.communicate() for p in procs]
    for cmd, p, (_, err) in zip(cmds, procs, outs):
        if p.returncode != 0:
            sys.exit("parity: FAILED: %s exited with %d\n%s" % (" ".join(cmd), p.returncode, err))
    return [parse(out) for out, _ in outs]


def parse(text):
    """id -> (events, [(n, digest), ...]), from replay_parity's output or expected.txt"""
    out = {}
    for line in text.splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        out[words[0]] = (words[1], [tuple(w.split(":")) for w in words[2:]])
    return out


def expected(path):
    with open(path, encoding="utf-8") as f:
        return parse(f.read())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--browser", required=True)
    ap.add_argument("--expected", required=True)
    args = ap.parse_args()
    if not os.path.exists(args.native):
        sys.exit("parity: FAILED: no native build at %s (scripts/test builds the release tree first)" % args.native)

    native, browser = run_both([args.native], ["node", "--no-experimental-fetch", args.browser])
    recorded = expected(args.expected)

    failures = []
    if set(native) != set(recorded):
        failures.append("the native build runs other scripts than expected.txt records")
    if set(browser) != set(native):
        failures.append("the browser's build runs other scripts than the native one")
    for sid in sorted(native):
        if sid in recorded and native[sid] != recorded[sid]:
            failures.append("%s: the native build no longer reproduces its recording" % sid)
        if sid in browser and browser[sid] != native[sid]:
            b_marks = browser[sid][1]
            where = next((n for (n, d), (_, bd) in zip(native[sid][1], b_marks) if d != bd), "the end")
            failures.append("%s: the browser's build shows another state (first at the checkpoint after %s events;"
                            " replay_parity %s prints it)" % (sid, where, sid))
    same = sum(1 for sid in native if native[sid] == recorded.get(sid) == browser.get(sid))
    print("parity: %d scripts; both builds reach the recorded states at every checkpoint in %d" % (len(native), same))
    if failures:
        for f in failures[:20]:
            print("  " + f)
        sys.exit("parity: FAILED: %d differences" % len(failures))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The browser's build of the lesson against the desktop's, on every
recorded replay (the fuzz corpus and the seeded sessions).

Runs replay_parity natively and under Node and compares, at every
checkpoint, what a user can tell apart (pixels, background picture,
controls, title, overlay objects to 1e-6 px, platform calls): it must be
equal everywhere. The replay's own digests are compared with
tests/replay/expected.txt too: the native build must reproduce every one
(as replay_test checks); the browser's differs only where the two C
libraries round sin, cos or atan differently in the last bit of an
overlay letter's place, which the comparison above shows is never seen.
Prints how many scripts reproduce the recording exactly.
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
    """id -> (events, [(n, digest, seen), ...])"""
    out = {}
    for line in text.splitlines():
        words = line.split()
        checkpoints = [tuple(w.split(":")) for w in words[2:]]
        out[words[0]] = (words[1], checkpoints)
    return out


def expected(path):
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            words = line.split()
            out[words[0]] = (words[1], [tuple(w.split(":")) for w in words[2:]])
    return out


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
    exact = 0
    for sid in sorted(native):
        events, marks = native[sid]
        if sid in recorded and (events, [(n, d) for n, d, _ in marks]) != recorded[sid]:
            failures.append("%s: the native build no longer reproduces its recording" % sid)
        if sid not in browser:
            continue
        b_events, b_marks = browser[sid]
        if b_events != events or [(n, s) for n, _, s in b_marks] != [(n, s) for n, _, s in marks]:
            where = next((n for (n, _, s), (_, _, bs) in zip(marks, b_marks) if s != bs), "the end")
            failures.append("%s: the browser's build shows another state (first at the checkpoint after %s events;"
                            " replay_parity %s prints it)" % (sid, where, sid))
        elif sid in recorded and (b_events, [(n, d) for n, d, _ in b_marks]) == recorded[sid]:
            exact += 1
    print("parity: %d scripts; the browser's build shows the same at every checkpoint in all of them, and"
          " reproduces expected.txt's digests exactly in %d" % (len(native), exact))
    if failures:
        for f in failures[:20]:
            print("  " + f)
        sys.exit("parity: FAILED: %d differences" % len(failures))


if __name__ == "__main__":
    main()

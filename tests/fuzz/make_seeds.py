#!/usr/bin/env python3
"""Writes the seed inputs of tests/fuzz/corpus/ in the byte encoding that
lesson_fuzz.cpp decodes (described in tests/fuzz/README.md).

    tests/fuzz/make_seeds.py [directory]   (default: tests/fuzz/corpus)
"""
import os
import struct
import sys

# Control ids in the order of enum Ctl (src/app/controls.h).
CTL = {"Command5": 1, "Check1(0)": 6, "Check1(1)": 7, "Command3": 11, "Option1(0)": 14, "Option1(3)": 17,
       "Option1(4)": 18, "Option1(7)": 21, "Option2(0)": 2, "Option2(2)": 4, "Command1": 22, "Command4": 23,
       "Check2": 33, "Check4(0)": 34, "Check4(1)": 35, "Check4(2)": 36, "Check3": 37, "Command6": 38,
       "Command2": 39, "Label5(0)": 27}
LEFT, RIGHT, MIDDLE = 0, 4, 5
A, B, C = 0, 1, 2


def s8(v):
    return struct.pack("b", v)


def u16(v):
    return struct.pack("<H", v)


def at(x, y):  # a whole-pixel position inside the canvas
    return bytes([0]) + u16(x) + u16(y)


def press(button, pos):
    return bytes([0, button]) + pos


def move(pos):
    return bytes([1]) + pos


def release(button, pos):
    return bytes([2, button]) + pos


def click(name):
    return bytes([3, CTL[name]])


def nudge_bytes(dx, dy):  # whole pixels, in quarters
    return bytes([1]) + s8(int(dx * 4)) + bytes([1]) + s8(int(dy * 4))


def drag(vertex, steps):
    out = bytes([6, vertex]) + s8(0) + s8(0) + bytes([len(steps) - 1])
    for dx, dy in steps:
        out += nudge_bytes(dx, dy)
    return out


def fine_drag(vertex, steps):  # steps in thirds of a pixel
    out = bytes([6, vertex]) + s8(3) + s8(-5) + bytes([len(steps) - 1])
    for dx, dy in steps:
        out += bytes([2]) + s8(dx) + bytes([2]) + s8(dy)
    return out


def stroke(pos, steps):
    out = bytes([7]) + pos + bytes([len(steps)])
    for dx, dy in steps:
        out += nudge_bytes(dx, dy)
    return out


def answer(kind, data=b""):
    return bytes([9, kind]) + data


def print_with(kind, data=b""):
    return bytes([11, kind]) + data


def printer(present, succeeds):
    return bytes([10, (0 if present else 1) | (0 if succeeds else 2)])


def right_click(pos):
    return bytes([12]) + pos


SEEDS = {
    # C dragged right and down, then back up onto ℓ.
    "drag_c": drag(C, [(8, 4)] * 9) + drag(C, [(0, -20)] * 12),
    # A to its left limit and B to its right limit, with the value display on.
    "drag_a_b": click("Check2") + drag(A, [(-30, 0)] * 12) + drag(A, [(-30, 0)] * 12) + drag(B, [(25, 0)] * 12),
    # The constructions shown while C goes onto m and back.
    "constructions": click("Check4(0)") + click("Check4(1)") + click("Check4(2)") + drag(C, [(5, 15)] * 10)
    + drag(C, [(0, -10)] * 6),
    # Memo: thin red, thick red, eraser; a right click wipes it.
    "memo": click("Command3") + stroke(at(100, 100), [(10, 5)] * 8) + click("Option1(4)")
    + stroke(at(200, 300), [(-6, 9)] * 8) + click("Option1(7)") + stroke(at(150, 120), [(12, 0)] * 5)
    + right_click(at(400, 400)),
    # Five straight lines (the tool switches itself off), one freed and redrawn in red.
    "lines": click("Command5") + b"".join(stroke(at(50 + 40 * i, 60), [(20, 30), (5, 30)]) for i in range(5))
    + click("Check1(1)") + click("Command5") + click("Option2(0)") + stroke(at(300, 500), [(30, -30)]),
    # A print with a name, a cancelled one, one without a printer, one that fails; then reset.
    "print": stroke(at(10, 10), []) + print_with(3) + print_with(0) + printer(False, True) + print_with(1, b"\x02")
    + printer(True, False) + print_with(6, b"\x05abcde") + click("Command1") + right_click(at(1, 1)),
    # nonClear traces, the grid, and memo strokes that survive the drag.
    "nonclear": click("Check3") + click("Command4") + click("Command3") + stroke(at(300, 300), [(5, 5)] * 4)
    + click("Command3") + drag(C, [(-7, 3)] * 10),
    # C and A moved by thirds of a pixel, many times.
    "fine_drag": fine_drag(C, [(5, 3)] * 12) + fine_drag(C, [(-3, 7)] * 12) + fine_drag(A, [(9, 0)] * 12),
    # Line mode switched off between the press and the release of a line
    # (events in any order: the prefix byte below is odd for this one).
    "any_order": click("Command5") + press(LEFT, at(60, 258)) + move(at(90, 300)) + click("Command5")
    + click("Command5") + stroke(at(300, 500), [(30, -30)]) + click("Command3") + press(LEFT, at(10, 10))
    + click("Command3") + release(LEFT, at(20, 20)),
    # Pointer far outside while dragging, other buttons mid-drag, quit.
    "far": bytes([4, C, 0, 0]) + move(bytes([5, 0, 1, 255, 255])) + move(bytes([6, 18, 23]))
    + press(MIDDLE, at(5, 5)) + press(RIGHT, at(600, 150)) + release(RIGHT, at(0, 0)) + click("Command2"),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        # First byte: 0 for events as a window delivers them, 1 for any order.
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([1 if name == "any_order" else 0]) + data)


if __name__ == "__main__":
    main()

"""The figure by keys only in the page: Tab reaches the drawing area after
the top row, its frame shows the focus, A, B, C and the arrows move a vertex
with a ring around it, the measures on the screen follow, and the live
region says what changed once the keys rest. axe-core finds nothing to
report with the area focused."""
import os
import unittest

from access_test import AXE, axe_violations
from harness import PageTest, describe, is_rgb, settle

FOCUS_MARK = (160, 0, 160)

KEYS = {
    "Tab": ("Tab", 9, ""), "ArrowLeft": ("ArrowLeft", 37, ""), "ArrowUp": ("ArrowUp", 38, ""),
    "ArrowRight": ("ArrowRight", 39, ""), "ArrowDown": ("ArrowDown", 40, ""), "Escape": ("Escape", 27, ""),
    " ": ("Space", 32, " "), "a": ("KeyA", 65, "a"), "c": ("KeyC", 67, "c"),
}
SHIFT = 8


def is_mark(c):
    return is_rgb(c, *FOCUS_MARK, tol=10)


class Keys(PageTest):
    def setUp(self):
        super().setUp()
        if self.checked("Check2"):  # "angle"
            self.driver.execute_script("document.querySelector('[data-name=Check2] input').click()")
            settle(self.driver)
        self.driver.execute_script("document.activeElement && document.activeElement.blur()")

    def key(self, key, modifiers=0, down=True, up=True, repeat=False):
        code, vk, text = KEYS[key]
        for kind in (("keyDown",) if down else ()) + (("keyUp",) if up else ()):
            self.driver.cdp("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": modifiers,
                "autoRepeat": repeat and kind == "keyDown", "text": text if kind == "keyDown" else ""})

    def focused(self):
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "return e.classList.contains('area') ? 'area' : (e.closest('[data-name]') || e).dataset.name || e.tagName;")

    def told(self):
        return self.driver.execute_script("return document.querySelector('[role=status]').textContent")

    def measure(self, i):
        return self.driver.execute_script(
            "return document.querySelector('[data-name=\"Label5(' + arguments[0] + ')\"]').textContent.trim()", i)

    def tab_to_area(self):
        # From the first control, as after the page opens.
        self.driver.execute_script("document.querySelector('[data-name=Command5]').focus()")  # 直線
        passed = []
        for _ in range(60):
            if self.focused() == "area":
                return passed
            passed.append(self.focused())
            self.key("Tab")
        self.fail("Tab never reached the drawing area")

    def test_tab_reaches_the_area_after_the_top_row_and_its_frame_shows_the_focus(self):
        passed = self.tab_to_area()
        self.assertEqual(passed[-1], "Command1", "the area does not follow 初期画面")  # 初期画面
        s = self.shot()
        for p in ((8, 300), (9, 300), (400, 48), (400, 677), (813, 300)):
            self.assertTrue(is_mark(s.client(*p)), "frame at %s is %s" % (p, describe(s.client(*p))))
        self.key("Tab")
        self.assertEqual(self.focused(), "Command4")  # 方眼
        s = self.shot()
        self.assertFalse(is_mark(s.client(8, 300)), "the focus mark stayed")

    def test_a_press_on_the_area_takes_the_focus_and_a_space_clicks_nothing(self):
        self.input.press_canvas(300, 350)
        self.input.glide_canvas(300, 350, 320, 350)
        self.assertEqual(self.focused(), "area")
        self.key(" ")
        self.input.release_canvas(320, 350)
        bold = self.driver.execute_script(
            "return getComputedStyle(document.querySelector('[data-name=Command5]')).fontWeight")
        self.assertEqual(bold, "400", "the Space turned the line tool on")

    def test_c_moved_by_keys_only_with_the_measures_on_the_screen_and_told(self):
        self.tab_to_area()
        self.key("Tab")
        self.key("Tab")
        self.assertEqual(self.focused(), "Check2")  # angle
        self.key(" ")
        settle(self.driver)
        self.assertEqual(self.measure(2), "71")
        self.key("Tab", SHIFT)
        self.key("Tab", SHIFT)
        self.assertEqual(self.focused(), "area")

        self.key("c")
        self.assertEqual(self.told(), "点Ｃを選びました。矢印キーで動かします。左から300、上から350。")
        s = self.shot()
        self.assertGreater(s.count_canvas(284, 334, 33, 33, is_mark), 40, "no ring around C")

        # A key held: its repeats tell nothing; the release tells once.
        self.key("ArrowRight", up=False)
        for _ in range(4):
            self.key("ArrowRight", up=False, repeat=True)
        self.assertTrue(self.told().startswith("点Ｃを選びました"), self.told())
        self.key("ArrowRight", down=False)
        for _ in range(3):
            self.key("ArrowUp", SHIFT)
        settle(self.driver)
        m = [self.measure(i) for i in range(3)]
        self.assertNotEqual(m[2], "71")
        self.assertEqual(self.told(), "点Ｃを動かしました。左から305、上から320。∠ａ %s度、∠ｂ %s度、∠ｃ %s度。" % tuple(m))
        s = self.shot()
        self.assertGreater(s.count_canvas(289, 304, 33, 33, is_mark), 40, "the ring did not follow C")
        self.assertGreater(s.ink(255, 305, 23, 29), 20, "letter Ｃ did not follow")

        self.key("Escape")
        self.key("ArrowLeft")
        self.assertEqual(self.told(), "動かす点を、Ａ、Ｂ、Ｃのキーで選んでください。")
        s = self.shot()
        self.assertEqual(s.count_canvas(289, 304, 33, 33, is_mark), 0, "the ring stayed")

    def test_the_measures_are_not_told_while_hidden_and_leaving_clears_the_words(self):
        self.tab_to_area()
        self.key("a")
        self.key("ArrowLeft", SHIFT)
        self.assertEqual(self.told(), "点Ａを動かしました。左から590。")
        self.key("Tab")
        self.assertEqual(self.told(), "")
        self.key("Tab", SHIFT)
        self.key("ArrowLeft")
        settle(self.driver)
        s = self.shot()
        self.assertGreater(s.ink(580, 115, 24, 29), 20, "A moved after the focus left")

    def test_axe_finds_nothing_with_the_area_focused(self):
        self.assertTrue(os.path.exists(AXE), "no axe-core at %s (scripts/web installs it)" % AXE)
        self.tab_to_area()
        self.key("c")
        self.key("ArrowRight")
        violations = axe_violations(self.driver)
        self.assertEqual(self.focused(), "area")
        self.maxDiff = None
        self.assertEqual(violations, [])


if __name__ == "__main__":
    unittest.main()

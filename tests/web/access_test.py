"""What assistive technology makes of the page: the plain buttons heard as
buttons, the mode buttons as toggles with their state, the option buttons
in named groups, each control with a name of its own; Tab in reading order
and the arrows within a group; and axe-core finding nothing to report on
the initial screen, in memo mode, in line mode and with the name dialog
open."""
import os
import unittest

from harness import LINE, MEMO, PRINT, PageTest, is_red, needs, settle

AXE = os.environ.get("LESSON_AXE", os.path.join(os.path.dirname(__file__), "../../build/npm/node_modules/axe-core/axe.min.js"))


def axe_violations(driver):
    """axe-core's violations on the page as it is: rule, then the elements."""
    if not driver.execute_script("return typeof axe !== 'undefined'"):
        with open(AXE, encoding="utf-8") as f:
            driver.execute_script(f.read())
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then((r) => done(r.violations.map((v) => v.id + ': ' +"
        " v.nodes.map((n) => n.target.join(' ')).join(', '))), (e) => done(['axe failed: ' + e]));")


class Heard(PageTest):
    """The page's accessibility tree as Chromium gives it to a screen reader."""

    def tree(self):
        needs(self.driver, "devtools")
        nodes = self.driver.cdp("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        out = []
        for n in nodes:
            if n.get("ignored"):
                continue
            props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
            out.append({"id": n["nodeId"], "role": n.get("role", {}).get("value"),
                        "name": n.get("name", {}).get("value", ""), "pressed": props.get("pressed"),
                        "focusable": bool(props.get("focusable")), "parent": n.get("parentId"),
                        "description": n.get("description", {}).get("value", "")})
        for e in out:  # the nearest group above each node, through ignored wrappers
            p = e["parent"]
            while p in by_id and by_id[p].get("role", {}).get("value") != "radiogroup":
                p = by_id[p].get("parentId")
            e["group"] = by_id[p].get("name", {}).get("value") if p in by_id else None
        return out

    def buttons(self):
        return {e["name"]: e["pressed"] for e in self.tree() if e["role"] == "button"}

    def test_plain_buttons_are_buttons_and_the_mode_buttons_toggles_with_their_state(self):
        expected = {"全画面": None, "直線": "false", "メモ": "false", "初期画面": None, "方眼": "false", "印刷": None,
                    "終了": None}
        self.assertEqual(self.buttons(), expected)
        self.input.click_client(*MEMO)
        settle(self.driver)
        self.assertEqual(self.buttons(), dict(expected, メモ="true"))
        self.input.click_client(*LINE)  # the line tool ends memo mode
        settle(self.driver)
        self.assertEqual(self.buttons(), dict(expected, 直線="true"))

    def test_option_buttons_are_in_named_groups_and_every_control_has_its_own_name(self):
        tree = self.tree()
        radios = [(e["group"], e["name"]) for e in tree if e["role"] == "radio"]
        colours = ["赤", "緑", "青"]
        self.assertEqual(sorted(radios), sorted(
            [("直線の色", "直線の色 " + c) for c in colours + ["黒"]] +
            [(w, w + " " + c) for w in ("太字", "細字") for c in colours + ["消しゴム"]]))
        controls = [e for e in tree if e["role"] in ("button", "checkbox", "radio", "application")]
        names = [e["name"] for e in controls]
        self.assertEqual(sorted(set(names)), sorted(names), "two controls share a name")
        self.assertIn("補助線 Ｙ", names)
        self.assertIn("跡を残す", names)
        undescribed = [e["name"] for e in controls if not e["description"]]
        self.assertEqual(undescribed, [], "controls without a description")
        headings = [e["name"] for e in tree if e["role"] == "heading"]
        self.assertEqual(headings, ["平行線と角"])


class Order(PageTest):
    def focused(self):
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "if (e.classList.contains('area')) return 'area';"
            "if (e.id === 'fullscreen') return 'fullscreen';"
            "return (e.closest('[data-name]') || e).dataset.name || e.tagName;")

    def test_tab_goes_in_reading_order_one_stop_a_group(self):
        needs(self.driver, "keys")
        self.input.click_client(*MEMO)  # the pens take the focus in memo mode
        settle(self.driver)
        # Tab from the top of the page, as after it opens.
        self.driver.execute_script(
            "const start = document.createElement('div'); start.tabIndex = -1; document.body.prepend(start);"
            "start.focus(); start.addEventListener('blur', () => start.remove());")
        passed = []
        for _ in range(24):
            self.input.key("Tab")
            passed.append(self.focused())
        expected = ["fullscreen", "Command5", "Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)", "Check1(4)",
                    "Command3",
                    "Option1(4)",  # the upper row, 太字: no pen of it chosen, its first
                    "Option1(0)",  # the lower row, 細字: the chosen pen, 赤
                    "Command1", "area", "Command4", "Check2", "Check4(0)", "Check4(1)", "Check4(2)", "Check3",
                    "Command6", "Command2"]
        if not self.driver.execute_script("return !!document.getElementById('fullscreen')"):
            expected.remove("fullscreen")  # an engine with no full screen
        self.assertEqual(passed[:len(expected)], expected)

    def test_the_arrows_go_round_within_a_group_and_choose_through_the_lesson(self):
        needs(self.driver, "keys")
        self.input.click_client(*MEMO)
        settle(self.driver)
        # From the last of the upper row (太字 消しゴム) round to its first (太字 赤).
        self.driver.execute_script("document.querySelector('[data-name=\"Option1(7)\"] input').focus()")
        self.input.key("ArrowRight")
        settle(self.driver)
        checked = self.driver.execute_script(
            "return [...document.querySelectorAll('[data-name^=Option1] input')].filter((i) => i.checked)"
            ".map((i) => i.closest('[data-name]').dataset.name)")
        self.assertEqual(checked, ["Option1(4)"])
        self.assertEqual(self.focused(), "Option1(4)")
        # The lesson chose the pen: a stroke is red and thick.
        self.input.drag_canvas((100, 250), (200, 250))
        s = self.shot()
        self.assertGreater(s.count_canvas(150, 246, 1, 9, is_red), 2, "no thick red stroke")


class Axe(PageTest):
    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.exists(AXE), "no axe-core at %s (scripts/web installs it)" % AXE)

    def test_axe_finds_nothing_in_each_state(self):
        states = [
            ("initial screen", []),
            ("memo mode", [MEMO]),
            ("line mode", [LINE]),
            ("name dialog", [PRINT]),
        ]
        self.maxDiff = None
        for what, clicks in states:
            with self.subTest(what):
                for at in clicks:
                    self.input.click_client(*at)
                settle(self.driver)
                if what == "name dialog":
                    self.assertTrue(self.driver.execute_script("return document.getElementById('ask').open"))
                self.assertEqual(axe_violations(self.driver), [])
                if what == "name dialog":
                    self.driver.execute_script("document.getElementById('ask').close('cancel')")
                    settle(self.driver)
                self.input.click_client(864, 24)  # 初期画面
                settle(self.driver)


if __name__ == "__main__":
    unittest.main()

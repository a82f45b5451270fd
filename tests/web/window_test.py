"""The lesson's page in a real browser at scale 1: what a pupil sees at start
and after mouse and finger input, the same points the desktop window's
tests look at."""
import unittest

from PIL import ImageChops, ImageDraw

from harness import (ANGLE, AREA_LEFT, AREA_TOP, EXIT, GRID, INITIAL_SCREEN, LINE, MEMO, PRINT, SLOT_MARK_1, SLOT_MARK_2,
                     THIN_ERASER, Input, PageTest, click_element, describe, is_blue, is_dark, is_grid_grey,
                     is_red, is_rgb, is_white, needs, open_page, settle, wait_for)


def grid_shown(s):
    # Lines every 25 px where nothing else lies; the squares between stay white.
    for k in (1, 5, 13, 24):
        if not is_grid_grey(s.canvas(25 * k, 37)) or not is_grid_grey(s.canvas(12, 25 * k)):
            return False
    return is_grid_grey(s.canvas(775, 37)) and is_white(s.canvas(37, 37)) and is_white(s.canvas(112, 312))


class InitialScreen(PageTest):
    def test_figure_marks_letters_and_pictures(self):
        s = self.shot()
        s.save("initial-screen")
        for p in ((819, 400), (400, 683), (818, 60)):
            self.assertTrue(is_rgb(s.client(*p), 192, 255, 192, 2), "client %s is %s" % (p, describe(s.client(*p))))
        cases = [
            ("line l", (100, 150), is_dark),
            ("line l near its right end", (770, 150), is_dark),
            ("line m", (100, 500), is_dark),
            ("segment AC half-way", (450, 250), is_dark),
            ("segment CB half-way", (400, 425), is_dark),
            ("mark of a", (581, 156), is_blue),
            ("mark of a near its arc", (573, 158), is_blue),
            ("mark of b", (481, 494), is_blue),
            ("mark of b near its arc", (473, 496), is_blue),
            ("no mark of a below AC, inside the disc", (590, 165), is_white),
            ("no mark of b above BC, inside the disc", (485, 480), is_white),
            ("mark of c at its seed", (310, 350), is_red),
            ("mark of c inside its arc", (325, 350), is_red),
            ("empty canvas", (150, 300), is_white),
            ("no mark outside the arc of c", (336, 350), is_white),
            ("left of the lines' start", (15, 150), is_white),
        ]
        for what, p, test in cases:
            with self.subTest(what):
                self.assertColour(s, p[0], p[1], test, what)
        self.assertGreater(s.ink(590, 115, 24, 29), 20, "no letter Ａ at 590,115")
        self.assertGreater(s.ink(490, 505, 22, 29), 20, "no letter Ｂ at 490,505")
        self.assertGreater(s.ink(250, 335, 23, 29), 20, "no letter Ｃ at 250,335")
        self.assertEqual(s.ink(150, 300, 24, 29), 0, "ink in an empty part of the canvas")
        self.assertGreater(s.count_canvas(553, 146, 18, 30, is_blue), 10, "no letter ａ near 555,148")
        self.assertGreater(s.count_canvas(453, 472, 18, 30, is_blue), 10, "no letter ｂ near 455,473")
        self.assertGreater(s.count_canvas(331, 336, 17, 30, is_red), 10, "no letter ｃ near 333,337")
        self.assertGreater(s.ink(750, 114, 24, 34), 10, "no picture of l at 750,114")
        self.assertGreater(s.ink(750, 474, 35, 24), 10, "no picture of m at 750,474")
        self.assertGreater(s.count_canvas(698, 138, 18, 10, is_blue), 5, "no parallel mark on l")
        self.assertGreater(s.count_canvas(698, 488, 18, 10, is_blue), 5, "no parallel mark on m")

    def test_controls_are_real_elements_with_their_captions_and_state(self):
        # What assistive technology and the keyboard reach: the element at
        # the middle of each control's box, its caption and its state.
        probe = """
          const [x, y] = arguments;
          const e = document.elementFromPoint(x, y);
          const box = e.closest('button, label');
          const input = box && box.querySelector('input');
          return {tag: box ? box.tagName : e.tagName, text: box ? box.textContent.trim() : '',
                  type: input ? input.type : '', disabled: input ? input.disabled : !!(box && box.disabled),
                  checked: input ? input.checked : null,
                  weight: getComputedStyle(box || e).fontWeight};
        """
        cases = [
            ((260, 24), "BUTTON", "直線", "", False, None),
            ((492, 24), "BUTTON", "メモ", "", False, None),
            ((864, 24), "BUTTON", "初期画面", "", False, None),
            ((872, 80), "BUTTON", "方眼", "", False, None),
            ((872, 600), "BUTTON", "印刷", "", False, None),
            ((864, 656), "BUTTON", "終了", "", False, None),
            ((300, 16), "LABEL", "赤", "radio", True, False),  # the line colours: greyed until "直線"
            ((420, 16), "LABEL", "黒", "radio", True, True),  # black is chosen at start
            ((565, 32), "LABEL", "赤", "radio", True, False),  # the pens: greyed until "メモ"
            ((684, 16), "LABEL", "消しゴム", "radio", True, False),
            ((300, 32), "LABEL", "1", "checkbox", False, False),
            ((840, 380), "LABEL", "angle", "checkbox", False, False),
            ((850, 436), "LABEL", "Ｙ", "checkbox", False, False),
            ((840, 556), "LABEL", "nonClear", "checkbox", False, False),
        ]
        for at, tag, text, kind, disabled, checked in cases:
            with self.subTest(text, at=at):
                r = self.driver.execute_script(probe, *at)
                self.assertEqual((r["tag"], r["text"], r["type"], r["disabled"], r["checked"]),
                                 (tag, text, kind, disabled, checked))
        s = self.shot()
        enabled_ink = s.darkest_client(*SLOT_MARK_1[:2], 25, 17)
        self.assertLess(enabled_ink, 150, "the caption of the box 1 is not dark")
        # Greyed captions of the pens, right of their round marks.
        self.assertGreater(s.darkest_client(560 + 18, 24, 39, 17), enabled_ink + 60, "the thin red pen is not greyed")
        # The measures and their labels are hidden until "angle".
        self.assertTrue(self.driver.execute_script("return document.querySelector('[data-name=\"Label5(2)\"]').hidden"))

    def test_mode_buttons_show_their_mode_in_bold_and_enable_the_pens(self):
        weight = "return getComputedStyle(document.elementFromPoint(arguments[0], arguments[1])).fontWeight"
        self.input.click_client(*MEMO)
        settle(self.driver)
        self.assertEqual(self.driver.execute_script(weight, *MEMO), "700")
        s = self.shot()
        self.assertLess(s.darkest_client(560 + 18, 24, 39, 17), 150, "the thin red pen is still greyed in memo mode")
        self.assertTrue(self.driver.execute_script(
            "return document.elementFromPoint(565, 32).closest('label').querySelector('input').checked"),
            "memo mode does not start with the thin red pen")
        self.input.click_client(*LINE)
        settle(self.driver)
        self.assertEqual(self.driver.execute_script(weight, *MEMO), "400")
        self.assertEqual(self.driver.execute_script(weight, *LINE), "700")


class Dragging(PageTest):
    def check_c_at_400_300(self, s):
        self.assertColour(s, 412, 302, is_red, "mark of c at the new C")
        self.assertColour(s, 310, 350, is_white, "old mark of c")
        self.assertGreater(s.ink(350, 285, 23, 29), 20, "letter Ｃ did not move to 350,285")
        self.assertEqual(s.ink(250, 335, 23, 29), 0, "letter Ｃ still at its old place")
        self.assertGreater(s.ink(490, 505, 22, 29), 20, "letter Ｂ is gone")
        self.assertColour(s, 500, 225, is_dark, "AC to (400, 300)")
        self.assertColour(s, 450, 400, is_dark, "CB to (400, 300)")
        self.assertColour(s, 581, 156, is_blue, "mark of a")
        self.assertColour(s, 476, 496, is_blue, "mark of b")

    def measure_text(self, name):
        return self.driver.execute_script(
            "return document.querySelector('[data-name=\"' + arguments[0] + '\"]').textContent", name)

    def test_mouse_drag_across_a_letter_moves_c_and_everything_follows(self):
        self.input.click_client(*ANGLE)  # the measures shown
        settle(self.driver)
        before = [self.measure_text("Label5(%d)" % i) for i in range(3)]
        self.input.press_canvas(300, 390)  # 40 px below C: picks C, which keeps that offset
        self.input.glide_canvas(300, 390, 480, 520)  # into the box of "Ｂ"
        self.input.glide_canvas(480, 520, 505, 520)
        self.input.glide_canvas(505, 520, 400, 340)
        self.input.release_canvas(400, 340)
        self.input.glide_canvas(400, 340, 200, 450)  # no button: nothing may follow
        s = self.shot()
        s.save("drag-c-mouse")
        self.check_c_at_400_300(s)
        after = [self.measure_text("Label5(%d)" % i) for i in range(3)]
        self.assertNotEqual(before, after, "the measures did not follow C")
        a, b, c = (int(t) for t in after)
        self.assertEqual(c, a + b, "∠c is not ∠a + ∠b: %s" % after)
        # The measures are seen, in the right column.
        self.assertGreater(s.count_client(846, 144, 48, 48, is_dark), 30, "no measure of a on the screen")
        self.assertGreater(s.count_client(846, 304, 48, 48, is_red), 30, "no measure of c on the screen")
        self.input.click_client(*ANGLE)

    def test_constructions_shown_after_a_drag_stand_where_they_would_had_they_been_shown_before(self):
        boxes = ['[data-name="Check4(%d)"] input' % i for i in range(3)]
        area = (AREA_LEFT, AREA_TOP, AREA_LEFT + 780, AREA_TOP + 600)
        shots = {}
        for shown_first in (True, False):
            open_page(self.driver)
            if shown_first:
                for b in boxes:
                    click_element(self.driver, b)
            self.input.drag_canvas((300, 390), (400, 340))  # C, kept 40 px above the pointer
            if not shown_first:
                shots["hidden"] = self.shot().image.crop(area)
                for b in boxes:
                    click_element(self.driver, b)
            shots[shown_first] = self.shot().image.crop(area)
        # The letters ℓ and m stand still; WebKitGTK may smooth their
        # pictures differently for a while after the page repaints, which
        # says nothing about where the drag left the figure.
        still = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.picture'), (e) => {"
            "  const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; });")
        open_page(self.driver)  # the boxes as a new lesson has them

        def differing(a, b):
            a, b = a.copy(), b.copy()
            for left, top, right, bottom in still:
                box = (left - AREA_LEFT, top - AREA_TOP, right - AREA_LEFT - 1, bottom - AREA_TOP - 1)
                ImageDraw.Draw(a).rectangle(box, fill="white")
                ImageDraw.Draw(b).rectangle(box, fill="white")
            return sum(1 for v in ImageChops.difference(a, b).convert("L").getdata() if v)
        # A line or a letter out of place differs in hundreds of pixels; an
        # engine may smooth a few pixels of a slanted line differently when
        # it repaints it.
        self.assertLess(differing(shots[True], shots[False]), 40,
                        "the lines and letters shown after the drag are not where the drag left them")
        self.assertGreater(differing(shots["hidden"], shots[False]), 1000, "no construction shown")

    def test_finger_drag_moves_c_as_the_mouse_does(self):
        needs(self.driver, "touch")
        self.input.finger_drag((300, 390), (400, 340))
        s = self.shot()
        s.save("drag-c-finger")
        self.check_c_at_400_300(s)
        self.assertFalse(self.driver.execute_script("return window.scrollX || window.scrollY || 0"),
                         "the page scrolled under the finger")
        self.assertEqual(self.driver.execute_script("return visualViewport.scale"), 1, "the page zoomed")
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.querySelector('.raster')).touchAction"), "none",
            "the browser may pan or zoom under a finger on the canvas")

    def test_pen_drag_moves_c_as_the_mouse_does(self):
        needs(self.driver, "pen")
        self.driver.execute_script(
            "window.__kinds = new Set();"
            "document.querySelector('.raster').addEventListener('pointerdown', (e) => __kinds.add(e.pointerType));")
        pen = Input(self.driver, pointer="pen")
        pen.drag_canvas((300, 390), (400, 340))
        s = self.shot()
        self.check_c_at_400_300(s)
        self.assertEqual(self.driver.execute_script("return [...__kinds]"), ["pen"], "the page saw no pen")

    def test_a_finger_taken_by_the_system_leaves_c_where_it_was(self):
        needs(self.driver, "touch-cancel")
        self.input.touch("touchStart", [(300, 390)])
        for i in range(1, 26):
            self.input.touch("touchMove", [(300 + 4 * i, 390 - 2 * i)])
        self.input.touch("touchCancel", [])
        s = self.shot()
        self.check_c_at_400_300(s)
        # The gesture is over: a move with no finger down moves nothing.
        self.input.glide_canvas(400, 340, 200, 450)
        self.check_c_at_400_300(self.shot())

    def drag_c_and_hold(self):
        self.input.press_canvas(300, 390)
        self.input.glide_canvas(300, 390, 400, 340)

    def test_a_key_on_a_control_in_a_drag_ends_it_where_the_pointer_was(self):
        needs(self.driver, "keys")
        for key in (" ", "Enter"):
            with self.subTest(key=key):
                self.setUp()
                self.drag_c_and_hold()
                # "初期画面" has the keyboard; the key clicks it in the middle of the drag.
                self.driver.execute_script("document.elementFromPoint(arguments[0], arguments[1]).focus()",
                                           *INITIAL_SCREEN)
                self.input.key(key)
                settle(self.driver)
                self.assertTrue(self.initial_figure_shown(self.shot()), "the key did not click 初期画面")
                # The drag is over: the button still held moves nothing.
                self.input.glide_canvas(400, 340, 450, 300)
                self.input.release_canvas(450, 300)
                self.assertTrue(self.initial_figure_shown(self.shot()), "C followed after the key")

    def test_the_page_losing_the_keyboard_ends_a_drag_where_the_pointer_was(self):
        self.drag_c_and_hold()
        self.driver.execute_script("window.dispatchEvent(new FocusEvent('blur'))")
        self.input.glide_canvas(400, 340, 200, 450)
        self.input.release_canvas(200, 450)
        self.check_c_at_400_300(self.shot())

    def test_finger_on_a_letter_picks_no_vertex(self):
        needs(self.driver, "touch")
        self.input.finger_drag((262, 350), (362, 350))  # inside "Ｃ", within 50 px of C
        s = self.shot()
        self.assertTrue(self.initial_figure_shown(s), "a vertex moved")
        self.assertGreater(s.ink(250, 335, 23, 29), 20, "letter Ｃ moved")

    def test_drag_c_right_of_a_and_b_shows_the_reflex_mark(self):
        self.input.drag_canvas((300, 350), (700, 350), step=3)
        s = self.shot()
        self.assertColour(s, 710, 352, is_red, "reflex mark behind C")
        self.assertFalse(is_red(s.canvas(690, 350)), "red on the side of A and B")
        self.assertColour(s, 700, 370, is_red, "reflex mark below C's far side")
        self.assertGreater(s.ink(650, 335, 23, 29), 20, "letter Ｃ is not at 650,335")


class Tools(PageTest):
    def test_memo_stroke_straight_line_grid_and_right_press(self):
        self.input.click_client(*MEMO)
        self.input.drag_canvas((100, 250), (300, 250))
        s = self.shot()
        for x in (110, 150, 200, 250, 290):
            for y in (249, 250, 251):
                self.assertColour(s, x, y, is_red, "memo stroke")
            for y in (246, 254):
                self.assertColour(s, x, y, is_white, "beside the 3 px stroke")

        self.input.click_client(*LINE)
        self.input.drag_canvas((100, 580), (400, 580))
        s = self.shot()
        for x in (110, 200, 300, 390):
            self.assertColour(s, x, 580, is_dark, "straight line")
        self.assertColour(s, 410, 580, is_white, "past the line's release point")
        self.assertColour(s, 90, 580, is_white, "before the line's press point")
        self.assertGreater(s.count_client(*SLOT_MARK_1, is_dark), s.count_client(*SLOT_MARK_2, is_dark) + 5,
                           "box 1 does not show its check mark")
        self.assertTrue(self.checked("Check1(0)"))
        self.assertColour(s, 200, 250, is_red, "the memo stroke after the line")

        self.input.click_client(*GRID)
        s = self.shot()
        self.assertTrue(grid_shown(s), "no grid")

        if "right-button" in self.driver.can:
            self.input.press_canvas(600, 400, "right")
            self.input.release_canvas(600, 400, "right")
            s = self.shot()
            self.assertColour(s, 110, 251, is_white, "memo stroke after the right press")
            self.assertTrue(grid_shown(s), "the grid went with the right press")
            self.assertColour(s, 310, 580, is_dark, "straight line after the right press")
            self.assertTrue(self.initial_figure_shown(s), "the marks were not drawn again")

        self.input.click_client(*GRID)
        s = self.shot()
        self.assertFalse(is_grid_grey(s.canvas(125, 62)), "the grid stayed after 方眼")

    def test_straight_line_follows_the_pointer_until_the_release(self):
        self.input.click_client(*LINE)
        self.input.press_canvas(100, 587)
        self.input.glide_canvas(100, 587, 300, 587)
        s = self.shot()
        self.assertColour(s, 290, 587, is_dark, "the band to the pointer")
        self.input.glide_canvas(300, 587, 300, 450)
        s = self.shot()
        self.assertColour(s, 290, 587, is_white, "the band's old place")
        self.assertTrue(is_dark(s.canvas(200, 518)) or is_dark(s.canvas(200, 519)), "the band did not follow")
        self.input.release_canvas(300, 450)
        self.input.glide_canvas(300, 450, 600, 600)
        s = self.shot()
        self.assertTrue(is_dark(s.canvas(200, 518)) or is_dark(s.canvas(200, 519)), "the line went at the release")
        self.assertColour(s, 450, 596, is_white, "the line followed after the release")

    def test_memo_stroke_by_finger_and_a_long_press_wipes_it(self):
        needs(self.driver, "touch")
        self.input.click_client(*MEMO)
        self.input.finger_drag((100, 250), (300, 250))
        s = self.shot()
        for x in (110, 200, 290):
            self.assertColour(s, x, 250, is_red, "finger stroke")
        # A finger held still is the right button: the notes go, the marks come back.
        self.input.touch("touchStart", [(600, 400)])
        wait_for(self.driver, lambda: is_white(self.shot().canvas(200, 250)), timeout=3,
                 what="the long press to wipe the stroke")
        self.input.touch("touchEnd", [])
        s = self.shot()
        self.assertTrue(self.initial_figure_shown(s), "the marks were not drawn again")
        # A short tap is a left click: in memo mode it draws nothing and wipes nothing.
        self.input.finger_drag((100, 250), (300, 250))
        self.input.touch("touchStart", [(600, 400)])
        self.input.touch("touchEnd", [])
        s = self.shot()
        self.assertColour(s, 200, 250, is_red, "a tap wiped the stroke")

    def test_pen_stroke_and_its_side_button_as_the_right_one(self):
        needs(self.driver, "pen")
        pen = Input(self.driver, pointer="pen")
        pen.click_client(*MEMO)
        pen.drag_canvas((100, 250), (300, 250))
        s = self.shot()
        for x in (110, 200, 290):
            self.assertColour(s, x, 250, is_red, "pen stroke")
        # The barrel button held while the tip touches: the right button.
        pen.press_canvas(600, 400, "right")
        pen.release_canvas(600, 400, "right")
        s = self.shot()
        self.assertColour(s, 200, 250, is_white, "the stroke after the side button")
        self.assertTrue(self.initial_figure_shown(s), "the marks were not drawn again")

    def test_eraser_whitens_the_mark_and_shows_its_cursor(self):
        self.input.click_client(*MEMO)
        self.input.click_client(*THIN_ERASER)
        self.input.drag_canvas((316, 300), (316, 400))
        s = self.shot()
        self.assertColour(s, 316, 350, is_white, "erased mark of c")
        self.assertColour(s, 311, 352, is_white, "inside the 15 px eraser band")
        self.assertColour(s, 326, 350, is_red, "outside the 15 px eraser band")
        grey = lambda c: is_rgb(c, 192, 192, 192, 24)
        self.assertGreater(s.count_canvas(308, 392, 17, 17, grey), 12, "no eraser cursor at the pointer")
        self.assertEqual(s.count_canvas(312, 396, 9, 9, grey), 0, "the eraser cursor is not a ring")



class NameAndExit(PageTest):
    def dialog(self):
        return self.driver.execute_script(
            "const d = document.getElementById('ask');"
            "return {open: d.open, title: d.querySelector('.title').textContent,"
            "        prompt: d.querySelector('.prompt').textContent,"
            "        height: d.querySelector('.prompt').getBoundingClientRect().height,"
            "        size: parseFloat(getComputedStyle(d.querySelector('.prompt')).fontSize)};")

    def answer(self, text, button):
        self.driver.execute_script(
            "const d = document.getElementById('ask'); d.querySelector('input').value = arguments[0];", text)
        click_element(self.driver, "#ask button[value=%s]" % button)
        settle(self.driver)

    def name_label(self):
        return self.driver.execute_script(
            "const e = document.querySelector('.overlay-label.name');"
            "return {text: e.textContent, children: e.children.length, hidden: e.hidden};")

    def test_name_dialog_texts_cancel_empty_and_a_name_shown_as_plain_text(self):
        self.input.click_client(*PRINT)
        settle(self.driver)
        d = self.dialog()
        self.assertTrue(d["open"], "no dialog after 印刷")
        self.assertEqual(d["title"], "印刷")
        self.assertEqual(d["prompt"].replace("\r", ""),
                         "名前を入力してください。\n\n名前を入力しないと印刷できません。")
        # Shown on three lines, the middle one empty: each at least a font size high.
        self.assertGreater(d["height"], 2.9 * d["size"], "the prompt's line breaks are not shown: %s" % d)
        # The window takes no input while the dialog is open.
        self.input.click_client(*GRID)
        settle(self.driver)
        self.answer("山田", "cancel")
        self.assertFalse(self.dialog()["open"])
        self.assertFalse(is_grid_grey(self.shot().canvas(125, 62)), "a click reached the window behind the dialog")
        self.assertEqual(self.name_label()["text"], "", "a cancelled dialog wrote a name")

        self.input.click_client(*PRINT)
        settle(self.driver)
        self.answer("", "ok")
        self.assertEqual(self.name_label()["text"], "", "an empty name was written")

        self.driver.execute_script("window.__printed = 0; window.print = () => { window.__printed += 1; };")
        self.input.click_client(*PRINT)
        settle(self.driver)
        name = "<b>山田</b> &amp; 花子 "
        self.answer(name, "ok")
        label = self.name_label()
        self.assertEqual(label["text"], "名前：" + name)
        self.assertEqual(label["children"], 0, "the name was read as markup")
        # The browser's print starts once the still of the raster is ready.
        wait_for(self.driver, lambda: self.driver.execute_script("return window.__printed") == 1, timeout=5,
                 what="the page to print")
        s = self.shot()
        self.assertGreater(s.ink(8, 8, 150, 16), 40, "no name label at the canvas's top left")

        # Once the browser's print dialog has closed, 印刷 works again.
        settle(self.driver)
        self.input.click_client(*PRINT)
        settle(self.driver)
        self.assertTrue(self.dialog()["open"], "no dialog for a second print")
        self.answer("花子", "ok")
        self.assertEqual(self.name_label()["text"], "名前：花子")
        wait_for(self.driver, lambda: self.driver.execute_script("return window.__printed") == 2, timeout=5,
                 what="the second print")

    def test_exit_ends_the_lesson_and_a_new_one_can_start(self):
        self.input.click_client(*MEMO)
        self.input.drag_canvas((100, 250), (300, 250))
        self.input.click_client(*EXIT)
        settle(self.driver)
        ended = self.driver.execute_script(
            "const e = document.getElementById('ended');"
            "return {shown: !e.hidden, text: e.innerText, window: !!document.getElementById('window')};")
        self.assertTrue(ended["shown"], "no screen after 終了")
        self.assertIn("授業を終わりました", ended["text"])
        self.assertFalse(ended["window"], "the lesson is still on the screen")
        click_element(self.driver, "#ended button")
        settle(self.driver)
        s = self.shot()
        self.assertTrue(self.initial_figure_shown(s), "no new lesson")
        self.assertColour(s, 200, 250, is_white, "the old lesson's stroke in the new one")
        self.assertFalse(self.checked("Check1(0)"))


    def test_new_lesson_activated_twice_at_once_starts_one(self):
        self.input.click_client(*EXIT)
        settle(self.driver)
        # Two activations before the page draws again (a key repeating on
        # the focused button, a quick double click): one lesson.
        self.driver.execute_script("const b = document.querySelector('#ended button'); b.click(); b.click();")
        settle(self.driver)
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('.window').length"), 1)
        self.input.click_client(*MEMO)
        self.input.drag_canvas((100, 250), (300, 250))
        s = self.shot()
        self.assertColour(s, 200, 250, is_red, "the lesson on the screen takes no stroke")


if __name__ == "__main__":
    unittest.main()

"""One table of demo cases, run by desktop_<kind>_test.py in each kind of
session (see desktop_sessions.py): dragging, clicks after a drag, still
clicks on the title bar, the message box, the status bar menu, Alt+S, and the
two ways the demo ends."""

import os
import random
import re
import sys
import time
import unittest

from desktop_sessions import INERT_SPOT, at, caught_up, demo_in, locate, screen, settled_origin, settled_screen
from xsession import DOUBLE_CLICK_SECONDS, EVENT, HERE, MOVE_DONE, MOVE_STARTED, PATIENCE, SCREEN

DEMO_LAYOUT = os.path.join(HERE, "..", "..", "demo", "MainForm.txt")
EDIT1 = (55, 53, 130, 21)
EDIT2 = (248, 53, 97, 21)
TYPED = 30  # dark pixels two wide letters add to an edit box (its caret: about 11)
# The move loop's log as a compositor running the move takes the pointer away.
POINTER_TAKEN = r"^kelhead\.moveloop: the compositor took the pointer"


def ink(session, box):
    x, y, width, height = box
    shot = session.screenshot().crop(*at(session, x + 2, y + 2), width - 4, height - 4)
    return sum(1 for yy in range(shot.height) for xx in range(shot.width) if sum(shot.pixel(xx, yy)) < 300)


class DesktopCases:
    KIND = None  # set by each test script
    SCALED_ONLY = ("test_drags_move_the_window_by_the_drag", "test_first_click_after_a_drag_reaches_its_label")

    def setUp(self):
        if self.KIND == "x11@2" and self._testMethodName not in self.SCALED_ONLY:
            self.skipTest("at ratio 2 only the geometry of dragging is checked")

    def drag_title_bar(self, session, dx, dy, grab=(200, 10), steps=10):
        """Drags the title bar by dx, dy screen pixels in steps and returns where
        the window ends. A drag of one step makes its whole way in the first
        motion after the press."""
        origin = locate(session)
        start = at(session, *grab)
        # A window sits on whole logical pixels: at ratio 2 it can trail an odd
        # step of the pointer by one device pixel.
        slack = session.scale - 1

        def follows(fx, fy):
            x, y = locate(session, timeout=2)
            return abs(x - origin[0] - fx) <= slack and abs(y - origin[1] - fy) <= slack

        mark = session.output.mark()
        session.drag(start, (start[0] + dx, start[1] + dy), steps=steps, output=session.output, follows=follows,
                     first_pixel=steps > 1, release=False)
        ended_early = session.output.since(mark, MOVE_DONE)
        session.release()
        self.assertEqual(ended_early, [], "the move ended with the button still down")
        session.output.wait(MOVE_DONE, mark, "the move to end on the release")
        expected = (origin[0] + dx, origin[1] + dy)
        self.assertEqual(settled_origin(session, expected), expected)
        return expected

    def test_drags_move_the_window_by_the_drag(self):
        with demo_in(self.KIND) as session:
            # Five in a row, each by its own vector: every one of them moves
            # it, the grabbed point staying under the pointer all the way; the
            # last goes its whole way in one motion.
            for dx, dy, steps in [(-120, 70, 10), (60, -40, 10), (-30, -30, 10), (100, 50, 10), (40, 0, 1)]:
                with self.subTest(drag=(dx, dy), steps=steps):
                    self.drag_title_bar(session, dx, dy, steps=steps)
            self.assertIsNone(session.proc.poll())

    def test_first_click_after_a_drag_reaches_its_label(self):
        with demo_in(self.KIND, "tools/kelhead-preview", [DEMO_LAYOUT]) as session:
            self.drag_title_bar(session, 80, 60)
            mark = session.output.mark()
            session.click(*at(session, 100, 140))  # the status bar
            line = session.output.lines[session.output.wait(EVENT, mark, "the status bar's click") - 1]
            self.assertTrue(re.match(r"KelHeadLabel3\.OnClick\b", line), line)

    def test_still_clicks_on_the_title_bar_report_their_click_on_the_release(self):
        """Presses and releases on the title bar with the pointer still: each
        click reaches OnClick with nothing more from the pointer, and the
        window stays where it was. Each release comes once the move loop has
        started. Under KWin, asked to move on the press, the click is then a
        move by nothing, which ends as the compositor gives the pointer back:
        released at once, that often comes so close after the compositor took
        the pointer that the toolkit loses it (so that click is made a few
        times); released once the program saw the pointer taken, a little later."""
        releases = ["at once"] * 5
        if self.KIND == "kwin":
            releases.append("once KWin took the pointer")
        with demo_in(self.KIND, "tools/kelhead-preview", [DEMO_LAYOUT]) as session:
            origin = locate(session)
            session.move(*at(session, 200, 10))
            for number, release in enumerate(releases, 1):
                with self.subTest(click=number, release=release):
                    time.sleep(DOUBLE_CLICK_SECONDS + 0.1)  # never a double click with the click before
                    mark = session.output.mark()
                    session.press()
                    session.output.wait(MOVE_STARTED, mark, "the move to start on the press")
                    if release != "at once":
                        session.output.wait(POINTER_TAKEN, mark, "KWin to take the pointer for the move")
                    early = session.output.since(mark, EVENT)
                    session.release()
                    self.assertEqual(early, [], "the click came with the button still down")
                    line = session.output.lines[session.output.wait(EVENT, mark, "the title bar's click") - 1]
                    self.assertTrue(re.match(r"KelHeadLabel1\.OnClick\b", line), line)
            self.assertEqual(settled_origin(session, origin), origin)

    def opens_and_closes(self, session, point, what, closing_key, button=1, repeat=1):
        """Clicking at point shows something new on the screen, and closing_key takes it away again."""
        # The pointer first, then the picture: a compositor draws the pointer into it.
        session.move(*at(session, *point))
        before = settled_screen(session)
        session.click(*at(session, *point), button=button, repeat=repeat)
        session.wait_for(lambda: screen(session) != before, what)
        session.key(closing_key)
        session.wait_for(lambda: screen(session) == before, what + " to close")
        caught_up(session)
        self.assertIsNone(session.proc.poll())

    def test_double_click_on_the_header_shows_the_message(self):
        with demo_in(self.KIND) as session:
            self.opens_and_closes(session, (200, 10), "the message box", "Return", repeat=2)

    def test_message_box_stays_over_the_demo_clicked_behind_it(self):
        """A click on the demo beside its open message box leaves the box over
        it and taking the keyboard: Return still closes it, and the demo then
        takes input again. Without a window manager (x11) nothing raises a
        clicked window, so there this checks only that the click does not
        take the keyboard away from the box."""
        with demo_in(self.KIND) as session:
            session.move(*at(session, 200, 10))
            before = settled_screen(session)
            session.click(*at(session, 200, 10), repeat=2)
            session.wait_for(lambda: screen(session) != before, "the message box")
            shown = settled_screen(session)
            spot = uncovered_spot(session, before, shown)
            session.click(*at(session, *spot))
            # With the pointer back where it was, the screen shows again the
            # box active over the demo: a compositor may activate the demo
            # for a moment before the box takes the activation back.
            session.move(*at(session, 200, 10))
            if self.KIND == "mutter":
                # mutter keeps the box over the demo but refuses to hand it the
                # activation back: the demo stays active, and the keys that
                # answer the box pass on to it from there.
                self.assertNotEqual(settled_screen(session), before)
            else:
                session.wait_for(lambda: screen(session) == shown, "the message box active over the demo after the click")
            session.key("Return")
            session.wait_for(lambda: screen(session) == before, "the message box to close after the click on the demo")
            caught_up(session)
            self.assertIsNone(session.proc.poll())

    def test_status_bar_menu_opens_and_closes(self):
        with demo_in(self.KIND) as session:
            self.opens_and_closes(session, (100, 140), "the pop-up menu", "Escape", button=3)

    def test_alt_s_puts_the_focus_into_the_proxy_field(self):
        with demo_in(self.KIND) as session:
            session.click(*at(session, 290, 63))  # into the port field
            start = ink(session, EDIT1), ink(session, EDIT2)
            session.type("WW")
            session.wait_for(lambda: ink(session, EDIT2) - start[1] > TYPED, "the text in the port field")
            session.key("alt+s")
            session.type("WW")
            session.wait_for(lambda: ink(session, EDIT1) - start[0] > TYPED, "the text in the proxy field")

    def test_double_click_on_the_bulb_ends_the_demo_with_0(self):
        with demo_in(self.KIND) as session:
            session.click(*at(session, 15, 11), repeat=2)
            self.assertEqual(session.proc.wait(PATIENCE), 0)

    def test_alt_f4_ends_the_demo_with_0(self):
        with demo_in(self.KIND) as session:
            session.click(*at(session, *INERT_SPOT))  # the panel: gives the window the keyboard
            caught_up(session)
            session.key("alt+F4")
            self.assertEqual(session.proc.wait(PATIENCE), 0)


# Spots of the demo window where a click reaches no handler: the panel's
# four sides and the status bar's ends.
QUIET_SPOTS = [INERT_SPOT, (5, 75), (350, 75), (10, 140), (345, 140)]


def uncovered_spot(session, before, shown):
    """A quiet spot of the demo window that stayed as it was when what
    changed between the pictures before and shown appeared over it."""
    width = len(before) // 3 // SCREEN[1]
    for spot in QUIET_SPOTS:
        x, y = at(session, *spot)
        around = [((y + dy) * width + x + dx) * 3 for dy in range(-6, 7) for dx in range(-6, 7)
                  if 0 <= x + dx < width and 0 <= y + dy < SCREEN[1]]
        if all(before[i:i + 3] == shown[i:i + 3] for i in around):
            return spot
    raise AssertionError("the message box covers every quiet spot of the demo window")


def in_order(tests, order):
    """The tests in the order asked for: "written" (as loaded), "reverse", or
    "shuffle" / "shuffle:SEED" (a random seed is chosen and printed, so a
    failing order can be run again)."""
    tests = list(tests)
    if order == "written":
        return tests, order
    if order == "reverse":
        return tests[::-1], order
    if order == "shuffle" or order.startswith("shuffle:"):
        seed = int(order.split(":")[1]) if ":" in order else random.randrange(1, 10 ** 6)
        random.Random(seed).shuffle(tests)
        return tests, "shuffle:%d" % seed
    raise SystemExit("KELHEAD_E2E_ORDER must be written, reverse, shuffle or shuffle:SEED, not %r" % order)


def main(kind):
    """Runs the table in kind. No case may depend on what ran before it, so
    the order is shuffled unless KELHEAD_E2E_ORDER says otherwise (see in_order)."""
    cases = type("Desktop_" + kind.replace("@", "_at_"), (DesktopCases, unittest.TestCase), {"KIND": kind})
    tests, order = in_order(unittest.defaultTestLoader.loadTestsFromTestCase(cases),
                            os.environ.get("KELHEAD_E2E_ORDER", "shuffle"))
    print("order: KELHEAD_E2E_ORDER=%s: %s" % (order, ", ".join(t._testMethodName for t in tests)), file=sys.stderr)
    suite = unittest.TestSuite(tests)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    raise SystemExit(0 if result.wasSuccessful() else 1)

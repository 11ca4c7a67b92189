"""One table of cases, run by title_bar_<kind>_test.py in each kind of
desktop session: a borderless window whose title bar is a header label with window buttons,
maximise on double click, the window menu and the inactive look
(forms/title_bar_form.txt, shown by kelhead-preview), in each kind of desktop
session: Xvfb alone, openbox, and weston, KWin and mutter nested in Xvfb.

Windows are found by their pixels (desktop_sessions.locate), as the desktop
cases find the demo, so the same cases run on X11 and Wayland. Every case
starts a session of its own.
"""

import os
import unittest

from desktop_sessions import GREY, PANEL_HEIGHT, at, demo_in, locate, title_bar_navy
from xsession import HERE, PATIENCE, SCREEN, binary

FORM = os.path.join(HERE, "forms", "title_bar_form.txt")
WIDTH, HEIGHT = 400, 200
BUTTON = 28
# Button centres on the bar (at y = 12 of the window), counted from its right edge.
CLOSE, MAXIMISE, MINIMISE = 1 + BUTTON // 2, 1 + BUTTON + BUTTON // 2, 1 + 2 * BUTTON + BUTTON // 2
BAR_Y = 12
NAVY = (0, 0, 128)


def title_bar(kind):
    return demo_in(kind, program="tools/kelhead-preview", args=[FORM])


def maximised(session):
    """True once the window fills the screen's width from its left edge."""
    shot = session.screenshot()
    found = title_bar_navy(shot)
    if not found:
        return False
    session.origin = (found[0] - 2, found[1] - 2)
    # The bar reaches across the screen: its right bound line is the screen's
    # last column but one (the frame panel's edge is the last).
    return (session.origin[0] == 0 and session.origin[1] <= PANEL_HEIGHT
            and shot.pixel(SCREEN[0] - 2, found[1]) == GREY)


def restored(session, origin=None):
    found = title_bar_navy(session.screenshot())
    if not found or found[0] - 2 == 0:
        return False
    session.origin = (found[0] - 2, found[1] - 2)
    return origin is None or session.origin == tuple(origin)


def button_at(session, from_right, width):
    return at(session, width - from_right, BAR_Y)


class TitleBar:
    KIND = None
    # Without a window manager nobody carries out a maximise request yet.
    NEEDS_MAXIMISE = ("test_maximise_and_restore_by_the_button", "test_double_click_maximises_and_restores",
                      "test_the_window_menu_opens_on_a_right_click")

    def setUp(self):
        if self.KIND == "x11" and self._testMethodName in self.NEEDS_MAXIMISE:
            self.skipTest("no window manager to maximise the window")

    def test_maximise_and_restore_by_the_button(self):
        with title_bar(self.KIND) as session:
            origin = session.origin
            session.click(*button_at(session, MAXIMISE, WIDTH))
            session.wait_for(lambda: maximised(session), "the window to be maximised")
            session.click(*button_at(session, MAXIMISE, SCREEN[0]))
            session.wait_for(lambda: restored(session, origin), "the window back where it was")

    def test_double_click_maximises_and_restores(self):
        with title_bar(self.KIND) as session:
            origin = session.origin
            session.click(*at(session, 150, BAR_Y), repeat=2)
            session.wait_for(lambda: maximised(session), "the window to be maximised")
            session.click(*at(session, 150, BAR_Y), repeat=2)
            session.wait_for(lambda: restored(session, origin), "the window back where it was")

    def test_close_button_ends_the_program(self):
        with title_bar(self.KIND) as session:
            session.click(*button_at(session, CLOSE, WIDTH))
            self.assertEqual(session.proc.wait(PATIENCE), 0)

    def test_a_press_that_leaves_the_close_button_does_nothing(self):
        with title_bar(self.KIND) as session:
            start = button_at(session, CLOSE, WIDTH)
            session.move(*start)
            session.press()
            session.move(start[0] - 3 * BUTTON, start[1])
            session.release()
            # The window stays: a click elsewhere on it still finds it drawn.
            session.click(*at(session, 150, 100))
            self.assertIsNone(session.proc.poll())
            locate(session)

    def test_the_window_menu_opens_on_a_right_click(self):
        with title_bar(self.KIND) as session:
            session.move(*at(session, 150, BAR_Y))
            before = session.screenshot().data
            session.click(*at(session, 150, BAR_Y), button=3)
            session.wait_for(lambda: session.screenshot().data != before, "the menu to be drawn")
            # The menu's Maximise entry, by its key.
            session.key("x")
            session.wait_for(lambda: maximised(session), "the window to be maximised from the menu")

    def test_the_title_bar_dims_while_another_window_is_active(self):
        with title_bar(self.KIND) as session:
            spot = at(session, 2, 2)
            other = session.start([binary("tools/kelhead-preview"), os.path.join(HERE, "forms", "mouse_form.txt")])
            session.wait_for(lambda: session.screenshot().pixel(*spot) != NAVY, "the title bar to dim")
            dimmed = session.screenshot().pixel(*spot)
            self.assertGreater(dimmed[0], 64)  # halfway to the face colour, no longer navy
            other.terminate()
            other.wait(PATIENCE)
            session.click(*at(session, 200, 100))
            session.wait_for(lambda: session.screenshot().pixel(*spot) == NAVY, "the title bar to be active again")


def main(kind):
    cases = type("TitleBar_" + kind, (TitleBar, unittest.TestCase), {"KIND": kind})
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(cases)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    raise SystemExit(0 if result.wasSuccessful() else 1)

#!/usr/bin/env python3
"""The demo driven with the mouse: title bar clicks, dragging, the status bar menu.

The bulb covers x = 6..24 of the window (5..23 of the title bar, which
starts at x = 1); the title bar spans y = 1..21, the status bar y = 134..148.
"""

import unittest

from demo_app import TITLE, at, caught_up, demo, follows_window
from xsession import MOVE_COMMAND, PATIENCE


def titled_windows(session):
    return session.windows(TITLE)


def popups(session):
    """Windows of the demo besides its main window (menus, dialogs)."""
    found = session.x("xdotool", "search", "--onlyvisible", "--pid", str(session.proc.pid), "--class", ".",
                      check=False).split()
    return [w for w in found if w != session.form]


class DemoMouse(unittest.TestCase):
    def test_double_click_beside_bulb_shows_message(self):
        with demo(window_manager=True) as session:
            for x, key in [(5, "Return"), (25, "Escape"), (200, "Return")]:
                with self.subTest(x=x):
                    session.click(*at(session, x, 10), repeat=2)
                    dialog = session.wait_for(lambda: [w for w in titled_windows(session) if w != session.form],
                                              "the message dialog")
                    session.wait_active(dialog[0])
                    session.key(key)
                    session.wait_for(lambda: len(titled_windows(session)) == 1, "the dialog to close")
                    self.assertIsNone(session.proc.poll())

    def test_double_click_on_bulb_ends_demo(self):
        for x, y, window_manager in [(6, 2, False), (24, 20, False), (15, 11, True)]:
            with self.subTest(x=x, y=y, window_manager=window_manager), demo(window_manager) as session:
                session.click(*at(session, x, y), repeat=2)
                self.assertEqual(session.proc.wait(PATIENCE), 0)

    def test_close_request_ends_demo(self):
        with demo(window_manager=True) as session:
            session.click(*at(session, 200, 80))
            self.assertEqual(session.close_by_keyboard(session.form, session.proc), 0)

    def test_title_bar_drags_window_and_nothing_else_does(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), demo(window_manager) as session:
                x, y, width, height = session.geometry(session.form)
                start = at(session, 200, 10)
                session.drag(start, (start[0] - 120, start[1] + 70), output=session.output,
                             follows=follows_window(session))
                moved = (x - 120, y + 70, width, height)
                self.assertEqual(session.settled_geometry(session.form, moved), moved)
                for point in [(200, 140), (300, 110)]:  # status bar, panel
                    start = at(session, *point)
                    mark = session.output.mark()
                    session.drag(start, (start[0] + 50, start[1] + 50))
                    # Only the click that shows the demo has caught up starts a move.
                    caught_up(session)
                    self.assertEqual(len(session.output.since(mark, MOVE_COMMAND)), 1, session.output.since(mark))
                    self.assertEqual(session.geometry(session.form), moved, point)
                self.assertIsNone(session.proc.poll())

    def test_right_click_on_status_bar_opens_menu_at_cursor(self):
        with demo(window_manager=True) as session:
            click = at(session, 100, 140)
            session.click(*click, button=3)
            menu = session.wait_for(lambda: popups(session), "the pop-up menu")
            self.assertEqual(session.geometry(menu[0])[:2], click)
            session.key("Escape")
            session.wait_for(lambda: not popups(session), "the menu to close")
            # Elsewhere a right click opens nothing: a menu opened late would
            # still be open, and take the click that shows the demo has caught up.
            session.click(*at(session, 300, 110), button=3)
            caught_up(session)
            self.assertEqual(popups(session), [])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""kelhead-preview, a header label with FormMove: pressing it drags the window.

Each case runs without a window manager (the program moves the window
itself) and under openbox (the window manager runs the move); one more
runs where the root window claims a move that nobody carries out. MoveLabel of
forms/mouse_form.txt is at (10, 100) in the borderless form stored at
(200, 150); its 18-px glyph covers x = 5..23 of the label.
"""

import contextlib
import os
import time
import unittest

from xsession import HERE, Lines, XSession, binary

FORM = (200, 150, 220, 130)


@contextlib.contextmanager
def preview(window_manager, claimed_move_support=False):
    with XSession(window_manager) as session:
        if claimed_move_support:
            # The root window claims what no window manager is there to do.
            session.x("xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED", "_NET_WM_MOVERESIZE")
        # The move loop says how it moved the window.
        session.env["QT_LOGGING_RULES"] = "kelhead.moveloop.debug=true"
        session.log_path = os.path.join(session.runtime_dir, "preview.log")
        with open(session.log_path, "wb") as log:
            proc = session.start([binary("tools/kelhead-preview"), os.path.join(HERE, "forms", "mouse_form.txt")],
                                 stderr=log)
        session.events = Lines(proc.stdout)
        session.proc = proc
        session.form = session.window(pid=proc.pid)
        yield session


def move_log(session):
    with open(session.log_path) as log:
        return [line for line in log.read().splitlines() if line.startswith("kelhead.moveloop")]


def move_label_point(session, x, y=10):
    """Screen point of (x, y) in MoveLabel's coordinates, wherever the form is now."""
    left, top = session.geometry(session.form)[:2]
    return left + 10 + x, top + 100 + y


def shifted(geometry, dx, dy):
    return (geometry[0] + dx, geometry[1] + dy) + geometry[2:]


class PreviewFormMove(unittest.TestCase):
    def in_each_session(self, check):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), preview(window_manager) as session:
                check(session)

    def test_form_shows_at_its_stored_position(self):
        self.in_each_session(lambda session: self.assertEqual(session.geometry(session.form), FORM))

    def test_drag_moves_window_and_event_comes_after_release(self):
        def check(session):
            for x, event in [(100, "MoveLabel.OnClick"), (10, "MoveLabel.OnGlyphClick")]:
                before = session.geometry(session.form)
                start = move_label_point(session, x)
                session.drag(start, (start[0] + 60, start[1] + 40), release=False)
                moved = shifted(before, 60, 40)
                self.assertEqual(session.settled_geometry(session.form, moved), moved)
                self.assertIsNone(session.events.next(timeout=0.3), "an event before the button came up")
                session.release()
                # The cursor, still over the same spot of the label, decides.
                self.assertEqual(session.events.next(), event)
                self.assertEqual(session.geometry(session.form), moved)
            # openbox offers _NET_WM_MOVERESIZE; without it the program moves the window.
            kind = "system move" if session.window_manager else "own move"
            self.assertEqual(sum("ended " + kind in line for line in move_log(session)), 2, move_log(session))
        self.in_each_session(check)

    def test_system_move_that_does_nothing_falls_back_to_own_move(self):
        with preview(window_manager=False, claimed_move_support=True) as session:
            start = move_label_point(session, 100)
            session.drag(start, (start[0] + 60, start[1] + 40), release=False)
            moved = shifted(FORM, 60, 40)
            self.assertEqual(session.settled_geometry(session.form, moved), moved)
            session.release()
            self.assertEqual(session.events.next(), "MoveLabel.OnClick")
            log = move_log(session)
            self.assertTrue(any("system move from" in line for line in log), log)
            self.assertTrue(any("moving it here" in line for line in log), log)

    def test_release_without_motion_ends_move_at_once(self):
        def check(session):
            session.move(*move_label_point(session, 100))
            session.press()
            time.sleep(0.3)
            released = time.monotonic()
            session.release()
            self.assertEqual(session.events.next(), "MoveLabel.OnClick")
            self.assertLess(time.monotonic() - released, 0.5)
            self.assertEqual(len([line for line in move_log(session) if "ended" in line]), 1, move_log(session))
            # Nothing goes on following the pointer.
            session.move(*move_label_point(session, 150, 60))
            time.sleep(0.2)
            self.assertEqual(session.geometry(session.form), FORM)
        self.in_each_session(check)

    def test_quick_click_leaves_window_in_place(self):
        def check(session):
            session.click(*move_label_point(session, 100))
            self.assertEqual(session.events.next(), "MoveLabel.OnClick")
            session.move(*move_label_point(session, 160, 40))
            time.sleep(0.2)
            self.assertEqual(session.geometry(session.form), FORM)
        self.in_each_session(check)

    def test_close_request_ends_preview_with_exit_code_0(self):
        with preview(window_manager=True) as session:
            session.click(*move_label_point(session, 100))
            self.assertEqual(session.close_by_keyboard(session.form, session.proc), 0)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""kelhead-preview, a header label with FormMove: pressing it drags the window.

Each case runs without a window manager (the program moves the window
itself) and under openbox (the window manager runs the move); one more
runs where the root window claims a move that nobody carries out. MoveLabel of
forms/mouse_form.txt is at (10, 100) in the borderless form stored at
(200, 150); its 18-px glyph covers x = 5..23 of the label. GlyphLabel, at
(10, 10), does not move the form: a click on it prints its event, which shows
that the program has handled all input before it.
"""

import contextlib
import os
import re
import unittest

from xsession import HERE, MOVE_ENDED, MOVE_LOG, MOVE_STARTED, XSession, binary

FORM = (200, 150, 220, 130)


@contextlib.contextmanager
def preview(window_manager, claimed_move_support=False):
    with XSession(window_manager) as session:
        if claimed_move_support:
            # The root window claims what no window manager is there to do.
            session.x("xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED", "_NET_WM_MOVERESIZE")
        session.proc = session.start([binary("tools/kelhead-preview"), os.path.join(HERE, "forms", "mouse_form.txt")])
        session.output = session.proc.output
        session.form = session.window(pid=session.proc.pid)
        yield session


def label_point(session, label_top, x, y=10):
    """Screen point of (x, y) in a label at (10, label_top) of the form, wherever the form is now."""
    left, top = session.geometry(session.form)[:2]
    return left + 10 + x, top + label_top + y


def move_label_point(session, x, y=10):
    return label_point(session, 100, x, y)


def shifted(geometry, dx, dy):
    return (geometry[0] + dx, geometry[1] + dy) + geometry[2:]


def follows_form(session):
    left, top = session.geometry(session.form)[:2]
    return lambda dx, dy: tuple(session.geometry(session.form)[:2]) == (left + dx, top + dy)


class PreviewFormMove(unittest.TestCase):
    def in_each_session(self, check):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), preview(window_manager) as session:
                check(session)

    def caught_up(self, session):
        """Clicks GlyphLabel and waits for its event: everything before is handled,
        and no move holds the pointer."""
        session.click(*label_point(session, 10, 100))
        self.assertEqual(session.output.next(), "GlyphLabel.OnClick")

    def test_form_shows_at_its_stored_position(self):
        self.in_each_session(lambda session: self.assertEqual(session.geometry(session.form), FORM))

    def test_drag_moves_window_and_event_comes_after_release(self):
        def check(session):
            for x, event in [(100, "MoveLabel.OnClick"), (10, "MoveLabel.OnGlyphClick")]:
                before = session.geometry(session.form)
                start = move_label_point(session, x)
                mark = session.output.mark()
                session.drag(start, (start[0] + 60, start[1] + 40), release=False, output=session.output,
                             follows=follows_form(session))
                moved = shifted(before, 60, 40)
                self.assertEqual(session.geometry(session.form), moved)
                session.release()
                # The cursor, still over the same spot of the label, decides.
                self.assertEqual(session.output.next(), event)
                self.assertEqual(session.geometry(session.form), moved)
                # The event is raised once the move has ended, not before.
                written = session.output.since(mark)
                ends = [i for i, line in enumerate(written) if re.search(MOVE_ENDED, line)]
                self.assertEqual(len(ends), 1, written)
                self.assertLess(ends[0], written.index(event), written)
            # openbox offers _NET_WM_MOVERESIZE; without it the program moves the window.
            kind = "system move" if session.window_manager else "own move"
            moves = session.output.since(0, MOVE_LOG)
            self.assertEqual(sum("ended " + kind in line for line in moves), 2, moves)
        self.in_each_session(check)

    def test_system_move_that_does_nothing_falls_back_to_own_move(self):
        with preview(window_manager=False, claimed_move_support=True) as session:
            start = move_label_point(session, 100)
            # The program takes the move over once the pointer has travelled a
            # little without the window following.
            session.drag(start, (start[0] + 60, start[1] + 40), release=False, output=session.output)
            moved = shifted(FORM, 60, 40)
            self.assertEqual(session.settled_geometry(session.form, moved), moved)
            session.release()
            self.assertEqual(session.output.next(), "MoveLabel.OnClick")
            log = session.output.since(0, MOVE_LOG)
            self.assertTrue(any("system move from" in line for line in log), log)
            self.assertTrue(any("moving it here" in line for line in log), log)

    def test_release_without_motion_ends_move(self):
        def check(session):
            session.move(*move_label_point(session, 100))
            mark = session.output.mark()
            session.press()
            session.output.wait(MOVE_STARTED, mark, "the move to start")
            session.release()
            self.assertEqual(session.output.next(), "MoveLabel.OnClick")
            self.assertEqual(len(session.output.since(mark, MOVE_ENDED)), 1, session.output.since(mark))
            # Nothing goes on following the pointer.
            session.move(*move_label_point(session, 150, 60))
            self.caught_up(session)
            self.assertEqual(session.geometry(session.form), FORM)
        self.in_each_session(check)

    def test_quick_click_leaves_window_in_place(self):
        def check(session):
            session.click(*move_label_point(session, 100))
            self.assertEqual(session.output.next(), "MoveLabel.OnClick")
            session.move(*move_label_point(session, 160, 40))
            self.caught_up(session)
            self.assertEqual(session.geometry(session.form), FORM)
        self.in_each_session(check)

    def test_close_request_ends_preview_with_exit_code_0(self):
        with preview(window_manager=True) as session:
            session.click(*move_label_point(session, 100))
            self.assertEqual(session.close_by_keyboard(session.form, session.proc), 0)


if __name__ == "__main__":
    unittest.main()

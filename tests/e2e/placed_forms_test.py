#!/usr/bin/env python3
"""Forms placed inside another control (tests/hosts/placed_forms.cpp): a
header label's drag moves a freely placed form within its parent (never
further than the pointer can reach it again), and moves nothing when the
form is aligned there; the window itself stays put. Taken
out of its parent, a form is a window of its own again, with its title and
border style. Run without and with a window manager."""

import time
import unittest

from xsession import MOVE_COMMAND, PATIENCE, XSession, binary

MAROON = (128, 0, 0)  # where the "Floating" label's gradient starts
GREEN = (0, 128, 0)   # where the "Docked" label's gradient starts


def corner(shot, colour):
    """Screen point of the first pixel of colour, scanning rows; None if none."""
    wanted, at = bytes(colour), 0
    while True:
        at = shot.data.find(wanted, at)
        if at < 0:
            return None
        if at % 3 == 0:
            return (at // 3) % shot.width, (at // 3) // shot.width
        at += 1


def settled_corners(session, expected=None):
    """Where both labels start, once both are drawn and stay put (and are
    where expected, if given; else they are returned as they are in the end)."""
    deadline = time.monotonic() + PATIENCE
    previous = None
    while time.monotonic() < deadline:
        shot = session.screenshot()
        corners = corner(shot, MAROON), corner(shot, GREEN)
        if None not in corners and corners == previous and expected in (None, corners):
            return corners
        previous = corners
        time.sleep(0.05)
    if expected is not None and None not in previous:
        return previous
    raise AssertionError("the labels were not drawn or did not settle: %r" % (previous,))


class PlacedForms(unittest.TestCase):
    def test_free_form_moves_in_its_parent_and_aligned_one_stays(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), XSession(window_manager) as session:
                proc = session.start([binary("tests/placed-forms")])
                events = proc.output
                window = session.window("placed-forms", pid=proc.pid)
                placed = session.geometry(window)
                floating, docked = settled_corners(session)

                start = (floating[0] + 100, floating[1] + 7)
                session.drag(start, (start[0] + 60, start[1] + 40), output=events)
                # The form says where it is now: 60, 40 further than (20, 30).
                self.assertEqual(events.next(), "Floating.OnClick 80 70")
                after = ((floating[0] + 60, floating[1] + 40), docked)
                self.assertEqual(settled_corners(session, after), after)

                # The aligned form's label raises its click once the press is
                # handled, and no move starts.
                point = (docked[0] + 200, docked[1] + 7)
                session.click(*point)
                where = events.next()
                self.assertTrue(where.startswith("Docked.OnClick "), where)
                mark = events.mark()
                session.drag(point, (point[0] + 30, point[1] - 20))
                self.assertEqual(events.next(), where)
                self.assertEqual(events.since(mark, MOVE_COMMAND), [])
                self.assertEqual(settled_corners(session, after), after)

                self.assertEqual(session.geometry(window), placed)

                # Dragged far past the window, the spot held stays inside it.
                held = (start[0] + 60, start[1] + 40)
                last = (placed[0] + placed[2] - 1, placed[1] + placed[3] - 1)
                session.drag(held, (last[0] + 200, last[1] + 200), output=events)
                left, top = 80 + last[0] - held[0], 70 + last[1] - held[1]
                self.assertEqual(events.next(), "Floating.OnClick %d %d" % (left, top))

                session.click(*last, repeat=2)
                self.assertEqual(events.next(), "Floating.OnClick %d %d" % (left, top))
                self.assertEqual(events.next(), "Floating.OnDblClick")
                taken_out = session.window("Floating form", pid=proc.pid)
                self.assertNotEqual(taken_out, window)
                if window_manager:
                    session.wait_for(lambda: "_NET_FRAME_EXTENTS" in session.x("xprop", "-id", taken_out),
                                     "the window manager to manage the form")
                    extents = session.x("xprop", "-id", taken_out, "_NET_FRAME_EXTENTS")
                    self.assertIn("= 0, 0, 0, 0", extents)


if __name__ == "__main__":
    unittest.main()

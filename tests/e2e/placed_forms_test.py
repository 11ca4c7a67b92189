#!/usr/bin/env python3
"""Forms placed inside another control (tests/hosts/placed_forms.cpp): a
header label's drag moves a freely placed form within its parent, and moves
nothing when the form is aligned there; the window itself stays put. Run
without and with a window manager."""

import time
import unittest

from xsession import Lines, XSession, binary

MAROON = (128, 0, 0)  # where the "Floating" label's gradient starts
GREEN = (0, 128, 0)   # where the "Docked" label's gradient starts


def corner(shot, colour):
    """Screen point of the first pixel of colour, scanning rows."""
    for y in range(shot.height):
        for x in range(shot.width):
            if shot.pixel(x, y) == colour:
                return x, y
    raise AssertionError("no pixel of colour %r on the screen" % (colour,))


def settled_corners(session):
    previous = None
    for _ in range(40):
        shot = session.screenshot()
        corners = corner(shot, MAROON), corner(shot, GREEN)
        if corners == previous:
            return corners
        previous = corners
        time.sleep(0.05)
    return previous


class PlacedForms(unittest.TestCase):
    def test_free_form_moves_in_its_parent_and_aligned_one_stays(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), XSession(window_manager) as session:
                proc = session.start([binary("tests/placed-forms")])
                events = Lines(proc.stdout)
                window = session.window("placed-forms", pid=proc.pid)
                placed = session.geometry(window)
                floating, docked = settled_corners(session)

                start = (floating[0] + 100, floating[1] + 7)
                session.drag(start, (start[0] + 60, start[1] + 40))
                # The form says where it is now: 60, 40 further than (20, 30).
                self.assertEqual(events.next(), "Floating.OnClick 80 70")
                self.assertEqual(settled_corners(session), ((floating[0] + 60, floating[1] + 40), docked))

                point = (docked[0] + 200, docked[1] + 7)
                session.click(*point)
                where = events.next()
                self.assertTrue(where.startswith("Docked.OnClick "), where)
                session.drag(point, (point[0] + 30, point[1] - 20))
                self.assertEqual(events.next(), where)
                self.assertEqual(settled_corners(session), ((floating[0] + 60, floating[1] + 40), docked))

                self.assertEqual(session.geometry(window), placed)


if __name__ == "__main__":
    unittest.main()

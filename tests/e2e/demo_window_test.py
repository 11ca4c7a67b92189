#!/usr/bin/env python3
"""The demo's window: where it appears, that it has no frame, and what it shows."""

import unittest

from demo_app import GEOMETRY, demo, window_shot

GREY, NAVY, YELLOW, WHITE, BLACK, SILVER = (128, 128, 128), (0, 0, 128), (255, 255, 0), (255, 255, 255), (0, 0, 0), (192, 192, 192)
# The bulb's origin in the window: the title bar at (1, 1), Margin 5, the
# 18-px picture centred in 21 px. Points are (x, y) within the picture.
BULB = (6, 2)
BULB_PIXELS = {(8, 0): GREY, (8, 1): YELLOW, (9, 1): WHITE, (4, 5): YELLOW, (6, 5): BLACK, (7, 12): BLACK,
               (11, 17): BLACK}
# The disc stack of the section header: label at (8, 32), Margin 5, 12 px in 13.
DISCS = (13, 32)
DISC_PIXELS = {(8, 0): BLACK, (6, 0): GREY, (7, 1): WHITE, (5, 2): BLACK, (7, 2): SILVER, (13, 10): GREY}


class DemoWindow(unittest.TestCase):
    def test_window_is_centred_and_has_no_frame(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), demo(window_manager) as session:
                self.assertEqual(session.geometry(session.form), GEOMETRY)
                if window_manager:
                    extents = session.x("xprop", "-id", session.form, "_NET_FRAME_EXTENTS")
                    self.assertIn("= 0, 0, 0, 0", extents)

    def test_header_labels_are_drawn(self):
        with demo() as session:
            shot = window_shot(session)
        # Title bar: grey bound lines around a gradient that starts navy.
        for point in [(1, 10), (353, 10), (100, 1), (100, 21)]:
            self.assertEqual(shot.pixel(*point), GREY, point)
        self.assertEqual(shot.pixel(2, 10), NAVY)
        # The glyphs' background colours stay transparent: the gradient shows.
        self.assertEqual(shot.pixel(*BULB), NAVY)
        for (x, y), colour in BULB_PIXELS.items():
            self.assertEqual(shot.pixel(BULB[0] + x, BULB[1] + y), colour, ("bulb", x, y))
        for (x, y), colour in DISC_PIXELS.items():
            self.assertEqual(shot.pixel(DISCS[0] + x, DISCS[1] + y), colour, ("discs", x, y))
        # Status bar: a grey line along its top only.
        self.assertEqual(shot.pixel(100, 134), GREY)
        self.assertNotEqual(shot.pixel(100, 135), GREY)
        colours = shot.pixels()
        self.assertNotIn((255, 0, 255), colours, "magenta glyph background")
        self.assertNotIn((0, 0, 255), colours, "blue glyph background")


if __name__ == "__main__":
    unittest.main()

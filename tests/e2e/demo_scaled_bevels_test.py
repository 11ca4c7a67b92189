#!/usr/bin/env python3
"""The demo on a scaled X11 screen (QT_SCALE_FACTOR 1.25, 1.5 and 2), with and
without a window manager: the window is as large as the off-screen render at
the same scale (kelhead-render --scale), and every bevel and bound line
shows along its whole length, in the same device rows and columns as there."""

import math
import os
import subprocess
import tempfile
import unittest

from demo_app import TITLE
from ppm_image import Image
from xsession import XSession, binary

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCALES = (1.25, 1.5, 2)
GREY, WHITE, DARK = (128, 128, 128), (255, 255, 255), (128, 128, 128)
# The demo's one-pixel lines: logical row (or column), the span along it
# [from, to), and the colour of the classic scheme (the panel's light bevel
# is white, its shadow grey; the header's bound lines grey).
LINES = (
    ("panel top", True, 0, 0, 355, WHITE), ("panel left", False, 0, 0, 150, WHITE),
    ("panel bottom", True, 149, 1, 355, DARK), ("panel right", False, 354, 1, 150, DARK),
    ("header top", True, 1, 1, 354, GREY), ("header bottom", True, 21, 1, 354, GREY),
    ("header left", False, 1, 1, 22, GREY), ("header right", False, 353, 1, 22, GREY),
    ("status top", True, 134, 1, 354, GREY),
)


def device_lines(image, horizontal, at, start, end, scale):
    """The device rows (columns) a logical line covers, each as its pixels
    along the line a logical pixel in from either end."""
    first, last = math.ceil((start + 1) * scale), math.floor((end - 1) * scale)
    covered = range(math.floor(at * scale), math.ceil((at + 1) * scale))
    pixel = (lambda d, a: image.pixel(a, d)) if horizontal else (lambda d, a: image.pixel(d, a))
    return [(d, [pixel(d, a) for a in range(first, last)]) for d in covered
            if d < (image.height if horizontal else image.width)]


def offscreen_render(scale):
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "demo.png")
        subprocess.run([binary("tools/kelhead-render"), os.path.join(ROOT, "demo", "MainForm.txt"), "-o", png,
                        "--scale", str(scale)], check=True, timeout=60,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        return Image.parse(subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True,
                                          check=True, timeout=15).stdout)


def all_lines(image, scale):
    return [device_lines(image, horizontal, at, start, end, scale) for _, horizontal, at, start, end, _ in LINES]


def demo_on_screen(scale, window_manager):
    """The demo window's picture once drawn and its lines settled (the edit
    box's caret blinks in a window the window manager made active)."""
    with XSession(window_manager) as session:
        session.env["QT_SCALE_FACTOR"] = str(scale)
        proc = session.start([binary("demo/kelhead-demo")])
        window = session.window(TITLE, pid=proc.pid)
        # Drawn: the panel's light bevel at the window's top left corner and
        # the status bar's grey top line (logical row 134) are on screen.
        status = range(math.floor(134 * scale), math.ceil(135 * scale))
        drawn = lambda shot: shot.pixel(0, 0) == WHITE and any(shot.pixel(shot.width // 2, y) == GREY for y in status)
        shots = []

        def settled():
            shot = session.screenshot().crop(*session.geometry(window))
            if not drawn(shot):
                return None
            shots.append(shot)
            return len(shots) > 1 and all_lines(shots[-2], scale) == all_lines(shot, scale) and shot

        return session.wait_for(settled, "the demo's lines to be drawn and settle")


class ScaledBevels(unittest.TestCase):
    def test_lines_are_whole_on_screen_as_off_screen(self):
        for scale in SCALES:
            expected = offscreen_render(scale)
            for window_manager in (False, True):
                with self.subTest(scale=scale, window_manager=window_manager):
                    shot = demo_on_screen(scale, window_manager)
                    self.assertEqual((shot.width, shot.height), (expected.width, expected.height))
                    for what, horizontal, at, start, end, colour in LINES:
                        on_screen = device_lines(shot, horizontal, at, start, end, scale)
                        self.assertTrue(any(all(p == colour for p in pixels) for _, pixels in on_screen),
                                        "%s is not whole on screen at %s" % (what, scale))
                        self.assertEqual(on_screen, device_lines(expected, horizontal, at, start, end, scale),
                                         "%s differs from the off-screen render at %s" % (what, scale))


if __name__ == "__main__":
    unittest.main()

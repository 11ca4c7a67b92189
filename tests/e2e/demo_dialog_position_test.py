#!/usr/bin/env python3
"""The demo's message box is centred on the screen: its frame's centre (the
window manager's frame included, where there is one) at the screen's centre."""

import unittest

from demo_app import TITLE, at, demo
from xsession import SCREEN


def frame(session, window):
    """The window's frame on the screen: x, y, width, height."""
    x, y, width, height = session.geometry(window)
    extents = session.x("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
    if "=" in extents:
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        return x - left, y - top, width + left + right, height + top + bottom
    return x, y, width, height


class DemoDialogPosition(unittest.TestCase):
    def test_message_box_is_centred_on_the_screen(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), demo(window_manager) as session:
                session.click(*at(session, 200, 10), repeat=2)
                dialog = session.wait_for(lambda: [w for w in session.windows(TITLE) if w != session.form],
                                          "the message dialog")[0]
                centred = lambda: (lambda f: abs(2 * f[0] + f[2] - SCREEN[0]) <= 1 and
                                   abs(2 * f[1] + f[3] - SCREEN[1]) <= 1)(frame(session, dialog))
                session.wait_for(centred, "the dialog centred on the screen, now at %s" % (frame(session, dialog),))
                session.key("Return")
                session.wait_for(lambda: len(session.windows(TITLE)) == 1, "the dialog to close")


if __name__ == "__main__":
    unittest.main()

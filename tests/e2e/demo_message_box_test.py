#!/usr/bin/env python3
"""The demo's message box as the X window manager sees it: a dialog of the
demo window's own, with a close button only, wide enough for its whole title."""

import subprocess
import unittest

from demo_app import TITLE, at, demo

# The Motif hints' flag that says the functions field counts, and the
# functions a box must not offer.
MWM_HINTS_FUNCTIONS, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 1, 8, 16


def message_box(session, besides=()):
    """Opens the message box with a double click on the title bar; its window
    (the first new one of that title, besides those given)."""
    known = {session.form, *besides}
    session.click(*at(session, 200, 10), repeat=2)
    return session.wait_for(lambda: [w for w in session.windows(TITLE) if w not in known], "the message box")[0]


def prop(session, window, name):
    """The property's values after the "=" (or after "#" for a window), as one string; "" when unset."""
    text = session.x("xprop", "-id", str(window), name, check=False)
    for mark in ("# ", "= "):
        if mark in text:
            return text.split(mark, 1)[1].strip()
    return ""


def frame(session, window):
    """The window's frame on the screen (x, y, width, height) and its top extent."""
    x, y, width, height = session.geometry(window)
    left, right, top, bottom = (int(v) for v in prop(session, window, "_NET_FRAME_EXTENTS").split(","))
    return (x - left, y - top, width + left + right, height + top + bottom), top


def title_text(shot):
    """The columns of a title bar's picture that hold its title's text: the
    longest run of columns with light pixels, gaps up to a space's width
    allowed, found right of the window icon. Returns the picture of that run."""
    light = [any(min(shot.pixel(x, y)) > 200 for y in range(shot.height)) for x in range(shot.width)]
    runs, start, gap = [], None, 0
    for x, on in enumerate(light + [False] * 8):
        if on:
            start = x if start is None else start
            gap = 0
        elif start is not None:
            gap += 1
            if gap > 6:
                runs.append((start, x - gap + 1))
                start, gap = None, 0
    first, end = max(runs, key=lambda r: r[1] - r[0])
    return shot.crop(first, 0, end - first, shot.height)


def contains(shot, patch):
    """True when patch appears in shot, pixel for pixel, anywhere."""
    rows = [patch.data[r * patch.width * 3:(r + 1) * patch.width * 3] for r in range(patch.height)]
    for y in range(shot.height - patch.height + 1):
        line = shot.data[y * shot.width * 3:(y + 1) * shot.width * 3]
        at = line.find(rows[0])
        while at >= 0:
            if at % 3 == 0:
                x = at // 3
                if all(shot.data[((y + r) * shot.width + x) * 3:((y + r) * shot.width + x + patch.width) * 3] ==
                       rows[r] for r in range(patch.height)):
                    return True
            at = line.find(rows[0], at + 1)
    return False


class DemoMessageBox(unittest.TestCase):
    def test_box_is_a_dialog_of_the_demo_window_that_only_closes(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), demo(window_manager) as session:
                box = message_box(session)
                self.assertEqual(int(prop(session, box, "WM_TRANSIENT_FOR"), 16), int(session.form))
                self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", prop(session, box, "_NET_WM_WINDOW_TYPE"))
                flags, functions = (int(v, 0) for v in prop(session, box, "_MOTIF_WM_HINTS").split(",")[:2])
                self.assertTrue(flags & MWM_HINTS_FUNCTIONS, "the box leaves its functions to the window manager")
                self.assertFalse(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE), "functions %#x" % functions)
                if window_manager:
                    # What openbox offers. It keeps a minimise button on every
                    # framed dialog whatever the hints ask, and shows a
                    # maximise button that does nothing on a box of fixed size.
                    actions = session.wait_for(lambda: prop(session, box, "_NET_WM_ALLOWED_ACTIONS"),
                                               "the window manager to say what the box allows")
                    self.assertIn("_NET_WM_ACTION_CLOSE", actions)
                    for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT"):
                        self.assertNotIn("_NET_WM_ACTION_" + action, actions)
                session.key("Return")
                session.wait_for(lambda: len(session.windows(TITLE)) == 1, "the box to close")

    def test_window_manager_shows_the_whole_title(self):
        """The title as openbox draws it in the box's frame is the title as it
        draws it in a wide window of another program: nothing cut off."""
        with demo(window_manager=True) as session:
            reference = session.start(["xmessage", "-title", TITLE, "-geometry", "900x60+0+0", "reference"])
            # xmessage names no process of its own on its window.
            wide = session.wait_for(lambda: [w for w in session.windows(TITLE) if w != session.form],
                                    "the wide window")[0]
            session.wait_active(wide)
            (x, y, width, _), top = frame(session, wide)
            wide_title = title_text(session.settled_shot((x, y, width, top)))
            box = message_box(session, besides=[wide])
            session.wait_active(box)
            (x, y, width, _), top = frame(session, box)
            box_title = session.settled_shot((x, y, width, top))
            self.assertTrue(contains(box_title, wide_title),
                            "the box's title bar, %d pixels wide, does not show the %d pixels of its title" %
                            (width, wide_title.width))
            session.key("Return")
            session.wait_for(lambda: len(session.windows(TITLE)) == 2, "the box to close")
            reference.terminate()


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""A borderless form with a resize band 6 pixels wide (tests/hosts/resizable_form.cpp).

Dragging its right edge (over the edit box that lies there) or its
bottom-right corner resizes the window, under openbox (which runs the resize)
and without a window manager (the program resizes the window itself), and
the form follows its window: the bounds it prints, and its aligned header,
have the new size. Under openbox the form also maximises and restores through
WindowState, and follows a maximise that the window manager makes on its own,
keeping the bounds it had as its restored bounds.
"""

import contextlib
import ctypes
import ctypes.util
import re
import unittest

from ppm_image import XError
from xsession import SCREEN, XSession, binary

FORM = (100, 100, 300, 200)
BAND = 6
RESIZE_STARTED = r"^kelhead\.resize: (system|own) resize from"


@contextlib.contextmanager
def resizable_form(window_manager):
    with XSession(window_manager) as session:
        session.env["QT_LOGGING_RULES"] += ";kelhead.resize.debug=true"
        session.proc = session.start([binary("tests/resizable-form")])
        session.output = session.proc.output
        session.form = session.window("resizable-form", pid=session.proc.pid)
        yield session


def bounds_line(geometry):
    """What the program prints once its form has these bounds; the header
    fills the width inside the panel's one-pixel bevel."""
    x, y, width, height = geometry
    return r"^bounds %d %d %d %d header %d$" % (x, y, width, height, width - 2)


def state_line(state, restored):
    return r"^state %s %d %d %d %d$" % ((state,) + tuple(restored))


def send_net_wm_state(session, window, add, *states):
    """Asks the window manager to add or remove window states (as a pager or
    a keyboard shortcut of the desktop would), by a _NET_WM_STATE client
    message to the root window."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = xlib.XOpenDisplay(session.env["DISPLAY"].encode())
    if not display:
        raise XError("cannot open display %s" % session.env["DISPLAY"])
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.send_event = 1
        event.xclient.window = int(window)
        event.xclient.message_type = xlib.XInternAtom(display, b"_NET_WM_STATE", 0)
        event.xclient.format = 32
        atoms = [xlib.XInternAtom(display, s.encode(), 0) for s in states] + [0, 0]
        event.xclient.data[:] = [1 if add else 0, atoms[0], atoms[1], 2, 0]  # 2: a pager asks
        substructure = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
        xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0, substructure, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


class ResizeBorder(unittest.TestCase):
    def wait_bounds(self, session, geometry, mark):
        """The window settles at geometry, and the form says it has it too."""
        self.assertEqual(session.settled_geometry(session.form, geometry), tuple(geometry))
        session.output.wait(bounds_line(geometry), mark, "the form to follow its window to %s" % (geometry,))

    def drag_band(self, session, grab, travel, steps=5):
        """Presses at grab (inside the form), moves by travel in steps, the
        window following each, and releases; returns the geometry reached."""
        x, y, width, height = session.geometry(session.form)
        start = (x + grab[0], y + grab[1])
        mark = session.output.mark()
        session.move(*start)
        session.press()
        session.output.wait(RESIZE_STARTED, mark, "the resize to start on the press at %d,%d" % start)
        for step in range(1, steps + 1):
            dx, dy = travel[0] * step // steps, travel[1] * step // steps
            session.move(start[0] + dx, start[1] + dy)
            reached = (x, y, width + dx, height + dy)
            self.assertEqual(session.settled_geometry(session.form, reached), reached)
        session.release()
        self.wait_bounds(session, reached, mark)
        return mark

    def test_edges_resize_the_window_and_the_form_follows(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager), resizable_form(window_manager) as session:
                self.wait_bounds(session, FORM, 0)
                # The edit box lies along the right edge, 60 to 81 pixels down the panel.
                mark = self.drag_band(session, (FORM[2] - 2, 70), (60, 0))
                self.drag_band(session, (FORM[2] + 60 - BAND + 1, FORM[3] - 1), (40, 30))
                self.assertEqual(session.geometry(session.form), (100, 100, 400, 230))
                # openbox offers _NET_WM_MOVERESIZE; without it the program resizes the window.
                kind = "system resize" if window_manager else "own resize"
                started = session.output.since(mark, RESIZE_STARTED)
                self.assertEqual(len(started), 2, started)
                self.assertTrue(all(kind in line for line in started), started)

    def test_window_state_maximises_and_restores_the_form(self):
        with resizable_form(window_manager=True) as session:
            self.wait_bounds(session, FORM, 0)
            screen = (0, 0) + SCREEN
            mark = session.output.mark()
            session.click(FORM[0] + 150, FORM[1] + 10, repeat=2)  # the header
            self.wait_bounds(session, screen, mark)
            session.output.wait(state_line("wsMaximized", FORM), mark, "the form to be maximised")
            mark = session.output.mark()
            session.click(150, 10, repeat=2)
            self.wait_bounds(session, FORM, mark)
            session.output.wait(state_line("wsNormal", FORM), mark, "the form to be restored")

    def test_a_maximise_by_the_window_manager_keeps_the_restored_bounds(self):
        with resizable_form(window_manager=True) as session:
            self.wait_bounds(session, FORM, 0)
            maximised = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
            mark = session.output.mark()
            send_net_wm_state(session, session.form, True, *maximised)
            self.wait_bounds(session, (0, 0) + SCREEN, mark)
            session.output.wait(state_line("wsMaximized", FORM), mark, "the form to say it is maximised")
            # Its bounds never counted as the normal ones.
            self.assertFalse([line for line in session.output.since(mark, r"^state ")
                              if not re.match(state_line(r"ws\w+", FORM), line)])
            mark = session.output.mark()
            send_net_wm_state(session, session.form, False, *maximised)
            self.wait_bounds(session, FORM, mark)
            session.output.wait(state_line("wsNormal", FORM), mark, "the form to say it is restored")


if __name__ == "__main__":
    unittest.main()

"""The demo program in a private X session, for the demo_*_test scripts."""

import contextlib

from xsession import MOVE_DONE, XSession, binary

# Centred on the 1024 x 768 screen: ((1024 - 355) div 2, (768 - 150) div 2).
GEOMETRY = (334, 309, 355, 150)
TITLE = "TKelHeadLabel (DEMO)"
NAVY, GREY = (0, 0, 128), (128, 128, 128)


@contextlib.contextmanager
def demo(window_manager=False):
    with XSession(window_manager) as session:
        session.proc = session.start([binary("demo/kelhead-demo")])
        session.output = session.proc.output
        session.form = session.window(TITLE, pid=session.proc.pid)
        yield session


def at(session, x, y):
    """Screen point of (x, y) in the demo window, wherever it is now."""
    left, top = session.geometry(session.form)[:2]
    return left + x, top + y


def drawn(shot):
    """The window shows what the demo paints: the title bar's gradient starts
    navy inside its grey bound line, and the status bar has its grey top line."""
    return shot.pixel(2, 10) == NAVY and shot.pixel(1, 10) == GREY and shot.pixel(100, 134) == GREY


def window_shot(session):
    """The window's pixels once it is drawn and painting has settled."""
    return session.settled_shot(session.geometry(session.form), drawn)


def follows_window(session):
    """For drag(): the window has followed the pointer dx, dy from where it is now."""
    left, top = session.geometry(session.form)[:2]
    return lambda dx, dy: tuple(session.geometry(session.form)[:2]) == (left + dx, top + dy)


def caught_up(session):
    """Clicks the title bar beside the bulb and waits until the demo's move
    loop says it is done with the press: the demo has handled all input
    before it. A pop-up still open would take the click instead, and the
    wait fails."""
    mark = session.output.mark()
    session.click(*at(session, 200, 10))
    session.output.wait(MOVE_DONE, mark, "the demo to handle a click on its title bar")
    return mark


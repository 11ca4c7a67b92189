"""The demo program in a private X session, for the demo_*_test scripts."""

import contextlib

from xsession import XSession, binary

# Centred on the 1024 x 768 screen: ((1024 - 355) div 2, (768 - 150) div 2).
GEOMETRY = (334, 309, 355, 150)
TITLE = "TKelHeadLabel (DEMO)"


@contextlib.contextmanager
def demo(window_manager=False):
    with XSession(window_manager) as session:
        session.proc = session.start([binary("demo/kelhead-demo")])
        session.form = session.window(TITLE, pid=session.proc.pid)
        yield session


def at(session, x, y):
    """Screen point of (x, y) in the demo window, wherever it is now."""
    left, top = session.geometry(session.form)[:2]
    return left + x, top + y


def window_shot(session):
    """The window's pixels once painting has settled."""
    return session.settled_shot(session.geometry(session.form))

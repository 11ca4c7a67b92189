"""The demo in each kind of desktop session it must work in, seen only as a
person sees it: by the screen's pixels and the pointer and keyboard.

  x11       Xvfb, no window manager: the demo moves its window itself
  openbox   Xvfb with openbox: the window manager runs the move
  weston    weston nested in Xvfb with its X11 back end, the demo a Wayland
            client: the compositor runs the move. xdotool drives the X
            pointer inside weston's window, which weston takes as its own
            input (its headless back end has no input devices); the session
            starts only once weston's cursor follows the X pointer.
  kwin      KWin nested in Xvfb the same way (its X11 windowed back end,
            software compositing), on a D-Bus session bus of its own
  mutter    mutter nested in Xvfb the same way, Wayland only
  x11@2     Xvfb without a window manager at a device pixel ratio of 2

A compositor that cannot start fails the session: a desktop the demo is
meant to be tested on is never passed over quietly.

Windows are found by their pixels in every session (Wayland has no window
list to ask), so the same table of cases runs unchanged in each.
"""

import contextlib
import os
import re
import shutil
import subprocess
import time

from ppm_image import XError
from xsession import MOVE_DONE, PATIENCE, SCREEN, XSession, _die_with_parent, binary

NAVY, GREY = (0, 0, 128), (128, 128, 128)
# Inside the demo window, in logical pixels: the title bar's first navy pixel
# sits inside its one-pixel grey bound line, on a title bar placed at (1, 1).
NAVY_AT = (2, 2)
# The panel below the edit boxes: a click there reaches no handler.
INERT_SPOT = (200, 90)
# Where the pointer rests as each case starts, on the screen: away from its
# edges and corners (which a desktop may act on) and from where the demo
# window appears, centred.
REST_SPOT = (100, SCREEN[1] - 100)
# The edit boxes blink their caret: pictures compared for a change leave them out.
EDIT_BOXES = [(55, 53, 130, 21), (248, 53, 97, 21)]
# weston's desktop shell draws a panel with a clock along the top.
PANEL_HEIGHT = 40
# How far weston's cursor picture reaches from its hot spot, and how far the
# picture starts above and left of it (the arrow's tip, with its outline).
CURSOR_REACH = 48
TIP_INSET = 4
# Every cursor shape (arrow, I-beam, hand) draws pixels this close to its hot spot.
CURSOR_HALF = 12


class NestedSession(XSession):
    """An X session whose only client is a Wayland compositor drawing into
    an X window; programs started in it are Wayland clients of that
    compositor. Each kind of compositor says how it starts (start_compositor),
    the title of its window (WINDOW_TITLE) and how its pointer is brought in
    step with the X pointer (take_pointer)."""

    SOCKET = "wayland-kelhead"
    NAME = WINDOW_TITLE = None
    # weston and mutter draw their cursor into the screen's pictures; KWin
    # leaves it to the X server, whose pictures hold none.
    DRAWS_CURSOR = False
    cursor_in_step = False
    # What the desktop's own session tells its programs.
    DESKTOP = {}

    def __enter__(self):
        super().__enter__()
        try:
            self.log = os.path.join(self.runtime_dir, self.NAME + ".log")
            self.start_compositor()
            socket = os.path.join(self.runtime_dir, self.SOCKET)
            self.wait_for(lambda: os.path.exists(socket) or self.compositor.poll() is not None,
                          self.NAME + " to open its socket")
            if self.compositor.poll() is not None:
                raise XError("%s did not start (exit status %s):\n%s" % (self.NAME, self.compositor.returncode,
                                                                          self.log_tail()))
            window = self.wait_for(lambda: re.search(r"^\s*(0x[0-9a-f]+) \"" + re.escape(self.WINDOW_TITLE),
                                                     self.x("xwininfo", "-root", "-tree", check=False), re.M),
                                   self.NAME + "'s window").group(1)
            self.take_pointer(window)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        self.env.update(WAYLAND_DISPLAY=self.SOCKET, QT_QPA_PLATFORM="wayland", **self.DESKTOP)
        return self

    def start_quietly(self, argv, env=None, pass_fds=()):
        """Starts a helper program whose output goes to the session's log."""
        with open(self.log, "ab") as log:
            proc = subprocess.Popen(argv, env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                                    stdin=subprocess.DEVNULL, pass_fds=pass_fds, preexec_fn=_die_with_parent)
        self.procs.append(proc)
        return proc

    def log_tail(self):
        with open(self.log, errors="replace") as f:
            return "".join(f.readlines()[-20:])

    def session_bus(self):
        """The environment of a D-Bus session bus of the compositor's own:
        the desktop compositors look for one as they start."""
        read_end, write_end = os.pipe()
        self.start_quietly(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            "--print-address=%d" % write_end], pass_fds=[write_end])
        os.close(write_end)
        address = self._read_line(read_end, PATIENCE)
        os.close(read_end)
        if not address:
            raise XError("dbus-daemon did not start:\n" + self.log_tail())
        return dict(self.env, DBUS_SESSION_BUS_ADDRESS=address)

    def take_pointer(self, window):
        """Lets the pointer leave the compositor's window and enter it again:
        a nested compositor whose window mapped under the pointer may not
        have seen it enter. A compositor that draws its cursor into the
        screen's pictures is watched until it draws it where the X pointer is."""
        if not self.DRAWS_CURSOR:
            self.x("xdotool", "windowmove", window, str(SCREEN[0]), "0")
            self.x("xdotool", "windowmove", window, "0", "0")
            return
        deadline = time.monotonic() + PATIENCE
        while True:
            self.x("xdotool", "windowmove", window, str(SCREEN[0]), "0")
            self.x("xdotool", "windowmove", window, "0", "0")
            watched = time.monotonic() + 1.0
            while True:
                if self.cursor_follows():
                    self.cursor_in_step = True
                    return
                if time.monotonic() > min(watched, deadline):
                    break
            if time.monotonic() > deadline:
                raise XError("%s's cursor does not follow the X pointer" % self.NAME)

    def cursor_follows(self):
        """True when the compositor draws its cursor at the X pointer: as the pointer
        moves from one point to another, the screen below the panel changes
        around the two points only, and at each the top left of what changed
        (the arrow's tip) sits at the point."""
        points = [(SCREEN[0] // 4, SCREEN[1] // 2), (SCREEN[0] * 3 // 4, SCREEN[1] // 2)]
        shots = []
        for point in points:
            self.move(*point)
            shots.append(self.screenshot())
        first, second = shots
        row = first.width * 3
        changed = [(x, y) for y in range(PANEL_HEIGHT, first.height)
                   if first.data[y * row:(y + 1) * row] != second.data[y * row:(y + 1) * row]
                   for x in range(first.width) if first.pixel(x, y) != second.pixel(x, y)]
        near = [[(x - px, y - py) for x, y in changed if abs(x - px) < CURSOR_REACH and abs(y - py) < CURSOR_REACH]
                for px, py in points]
        if sum(map(len, near)) != len(changed):
            return False
        return all(offsets and -TIP_INSET <= min(x for x, _ in offsets) <= 0 and
                   -TIP_INSET <= min(y for _, y in offsets) <= 0 for offsets in near)

    def move(self, x, y):
        """Moves the pointer and, once the compositor's cursor is in step with
        it, waits until the compositor has drawn the cursor at its new place:
        weston and mutter paint the cursor into the screen's pictures a frame
        or more after the motion, and a picture taken in between shows it
        where it was (a picture to compare with would then hold a cursor
        that later moves away)."""
        if not self.cursor_in_step or self.pointer() == (x, y):
            return super().move(x, y)
        left, top = max(0, x - CURSOR_HALF), max(0, y - CURSOR_HALF)
        box = (left, top, min(SCREEN[0], x + CURSOR_HALF) - left, min(SCREEN[1], y + CURSOR_HALF) - top)
        before = self.screenshot().crop(*box).data
        super().move(x, y)
        self.wait_for(lambda: self.screenshot().crop(*box).data != before,
                      "%s to draw its cursor at %d,%d" % (self.NAME, x, y))

    def enter_window(self, point):
        """Brings the pointer into a newly shown window at point, a spot where
        a click does nothing, and clicks: nested mutter reads the first press
        on a new window at a stale position until it has seen the pointer
        enter that window and press there."""
        if self.NAME == "mutter":
            self.click(*point)


class WestonSession(NestedSession):
    """weston's pointer comes in step with the X pointer only on an entry
    read after its first painting, which take_pointer watches for.

    weston's X11 back end sets its pointer where an EnterNotify says and
    from then on moves it by the difference between motion events. It
    reads the positions through its output's transform, which it first
    computes when it paints the output; the EnterNotify that comes as
    its window maps under the X pointer is usually read before that, and
    gives a position of not-a-number: weston's pointer lands at 0,0 and
    the next motion is lost, so it trails the X pointer by wherever that
    motion went (a first click at 500,400 lands at 0,0). Moving the
    window out from under the pointer and back makes the pointer leave
    and enter again, and an entry read after the first painting puts
    weston's pointer where the X pointer is. Whether it did is seen on
    the screen; weston repaints its window after the move a little
    later, so the screen is watched for a while before the pointer
    enters once more.
    """
    NAME, WINDOW_TITLE = "weston", "Weston Compositor"
    DRAWS_CURSOR = True

    def start_compositor(self):
        # No on-screen keyboard popping up over the screen whenever an edit box has the focus.
        config = os.path.join(self.runtime_dir, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n\n[input-method]\npath=\n")
        self.compositor = self.start_quietly(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % SCREEN[0],
             "--height=%d" % SCREEN[1], "--socket=" + self.SOCKET, "--config=" + config])


class KWinSession(NestedSession):
    NAME, WINDOW_TITLE = "kwin", "KDE Wayland Compositor"
    DESKTOP = {"XDG_CURRENT_DESKTOP": "KDE"}

    def start_compositor(self):
        # Debian's kwin_wayland carries a file capability (to raise its own
        # priority) that a container may not grant, and then does not start
        # at all; a copy carries none.
        program = shutil.which("kwin_wayland")
        if not program:
            raise XError("kwin_wayland is not installed (scripts/deps.sh installs kwin-wayland)")
        copy = os.path.join(self.runtime_dir, "kwin_wayland")
        shutil.copy(program, copy)
        env = dict(self.session_bus(), KWIN_COMPOSE="Q")
        self.compositor = self.start_quietly(
            [copy, "--x11-display", self.env["DISPLAY"], "--width", str(SCREEN[0]), "--height", str(SCREEN[1]),
             "--socket", self.SOCKET, "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"], env)


class MutterSession(NestedSession):
    NAME, WINDOW_TITLE = "mutter", "mutter"
    DRAWS_CURSOR = True

    def start_compositor(self):
        if not shutil.which("mutter"):
            raise XError("mutter is not installed (scripts/deps.sh installs it)")
        env = dict(self.session_bus(), MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % SCREEN)
        self.compositor = self.start_quietly(
            ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display=" + self.SOCKET], env)


NESTED = {"weston": WestonSession, "kwin": KWinSession, "mutter": MutterSession}


def session_of(kind):
    if kind in NESTED:
        return NESTED[kind]()
    session = XSession(window_manager=kind == "openbox")
    if kind == "x11@2":
        session.scale = 2
    return session


def title_bar_navy(shot, scale=1):
    """Screen point of the demo title bar's first navy pixel, or None."""
    data, width = shot.data, shot.width
    at = data.find(bytes(NAVY))
    while at >= 0:
        if at % 3 == 0:
            x, y = (at // 3) % width, (at // 3) // width
            if (x >= scale and y >= scale and shot.pixel(x - 1, y) == GREY and shot.pixel(x, y - 1) == GREY
                    and x + 100 * scale < width and shot.pixel(x + 100 * scale, y)[2] > 128):
                return x, y
        at = data.find(bytes(NAVY), at + 1)
    return None


@contextlib.contextmanager
def demo_in(kind, program="demo/kelhead-demo", args=()):
    """The demo (or another program showing the demo's layout) in a session of kind."""
    with session_of(kind) as session:
        session.kind = kind
        session.scale = getattr(session, "scale", 1)
        # Every case starts with the pointer at the same spot, drawn there.
        session.move(*REST_SPOT)
        if session.scale != 1:
            session.env["QT_SCALE_FACTOR"] = str(session.scale)
        session.proc = session.start([binary(program), *args])
        session.output = session.proc.output
        locate(session)
        if isinstance(session, NestedSession):
            session.enter_window(at(session, *INERT_SPOT))
        yield session


def locate(session, timeout=None):
    """Top-left of the demo window on the screen, once it is drawn there."""
    s = session.scale
    found = session.wait_for(lambda: title_bar_navy(session.screenshot(), s), "the demo window to be drawn",
                             **({"timeout": timeout} if timeout else {}))
    session.origin = (found[0] - NAVY_AT[0] * s, found[1] - NAVY_AT[1] * s)
    return session.origin


def at(session, x, y):
    """Screen point of logical point (x, y) of the demo window as last located."""
    return session.origin[0] + x * session.scale, session.origin[1] + y * session.scale


def settled_origin(session, expected):
    """The window's top-left once it is at expected, or as it is when time is up."""
    try:
        return session.wait_for(lambda: title_bar_navy(session.screenshot(), session.scale) and
                                locate(session) == tuple(expected) and session.origin, "the window at %s" % (expected,))
    except XError:
        return locate(session)


def masked(session, shot):
    """The picture with the edit boxes (and weston's panel) blanked out, and,
    where a nested compositor draws its cursor into the picture, the cursor:
    mutter draws it a frame or more after the pointer moved, and draws the
    arrow afresh after a window over it closes."""
    data = bytearray(shot.data)
    boxes = [(session.origin[0] + x * session.scale, session.origin[1] + y * session.scale, w * session.scale,
              h * session.scale) for x, y, w, h in EDIT_BOXES]
    boxes.append((0, 0, shot.width, PANEL_HEIGHT))
    if isinstance(session, NestedSession):
        px, py = session.pointer()
        boxes.append((px - TIP_INSET, py - TIP_INSET, CURSOR_REACH, CURSOR_REACH))
    for bx, by, bw, bh in boxes:
        for row in range(max(0, by), min(shot.height, by + bh)):
            start = (row * shot.width + max(0, bx)) * 3
            end = (row * shot.width + min(shot.width, bx + bw)) * 3
            data[start:end] = bytes(end - start)
    return bytes(data)


def screen(session):
    return masked(session, session.screenshot())


def settled_screen(session):
    """The masked screen once two pictures in a row show the same: whatever
    the compositor was still drawing (a window, a cursor) is on it."""
    previous = None

    def same():
        nonlocal previous
        shot, previous = previous, screen(session)
        return shot == previous and previous

    return session.wait_for(same, "the screen to settle")


def caught_up(session):
    """Clicks the title bar and waits until the move loop is done with it:
    the program has handled all input before. Under KWin a still click on
    the title bar is a move by nothing, which ends as the pointer comes back
    on the release."""
    mark = session.output.mark()
    session.click(*at(session, 200, 10))
    session.output.wait(MOVE_DONE, mark, "the program to handle a click on its title bar")
    return mark

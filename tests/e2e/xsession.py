"""A private X server for one end-to-end test, driven the way a person would.

XSession starts Xvfb on a display number the server picks itself (-displayfd,
so parallel tests never collide), optionally openbox as the window manager,
and offers the few things the tests need: start a program, find its windows,
move and click the pointer, type, and take screenshots.

The tests wait on what the programs do, not on time: a program's output
(its printed events and the move loop's log, in the order written) says when
it has handled a press, and a check that nothing happened ends with an action
whose effect shows that the program has caught up.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from ppm_image import Image, XError

SCREEN = (1024, 768)
# Two clicks closer together than this make a double click.
DOUBLE_CLICK_SECONDS = 0.5
# The move loop's log lines: one as it starts ("own move from ...", "system
# move from ..." or, on Wayland, "compositor move from ..."), and one as it
# ends ("ended own move at ..."), or a single "no move: ..." for a press whose
# button was up by the time the program handled it.
MOVE_LOG = r"^kelhead\.moveloop: "
MOVE_STARTED = r"^kelhead\.moveloop: (own|system|compositor) move from"
MOVE_ENDED = r"^kelhead\.moveloop: ended"
MOVE_COMMAND = r"^kelhead\.moveloop: ((own|system|compositor) move from|no move)"
MOVE_DONE = r"^kelhead\.moveloop: (ended|no move)"
# What the programs print for a header label's event: "<component>.<event>", maybe more.
EVENT = r"^[A-Za-z_]\w*\.On[A-Za-z]+\b"
# Longest wait for something a program or the window manager is expected to do.
PATIENCE = 10.0
BINARY_DIR = os.environ.get("KELHEAD_BINARY_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build"))
HERE = os.path.dirname(os.path.abspath(__file__))


def _die_with_parent():
    # Whatever ends this script (a ctest timeout, say) ends its X server and programs too.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


# A terminated test still runs its clean-ups.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))


def binary(relative):
    path = os.path.join(BINARY_DIR, relative)
    if not os.access(path, os.X_OK):
        raise XError("%s is not built" % path)
    return path


class XSession:
    def __init__(self, window_manager=False):
        self.window_manager = window_manager
        self.procs = []
        self.last_click = 0.0

    # ---- life cycle ----

    def __enter__(self):
        require_tools()
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        os.close(write_end)
        self.procs.append(xvfb)
        number = self._read_line(read_end, 10)
        os.close(read_end)
        if not number:
            self.__exit__(None, None, None)
            raise XError("Xvfb did not start")
        self.runtime_dir = tempfile.mkdtemp(prefix="kelhead-e2e-")
        # Every program says when its move loop starts and ends.
        # State and settings the programs keep (the designer's recovery
        # copies and grid size) stay in the session too.
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime_dir,
                        XDG_STATE_HOME=os.path.join(self.runtime_dir, "state"),
                        XDG_CONFIG_HOME=os.path.join(self.runtime_dir, "config"),
                        QT_LOGGING_RULES="kelhead.moveloop.debug=true")
        for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_CURRENT_DESKTOP"):
            self.env.pop(key, None)
        if self.window_manager:
            self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent))
            self.wait_for(lambda: "_NET_SUPPORTING_WM_CHECK" in self.x("xprop", "-root"), "openbox to start")
        return self

    @staticmethod
    def _read_line(fd, timeout):
        # The server writes the number and the newline separately and dies
        # if the pipe is gone in between: read through to the newline.
        deadline, text = time.monotonic() + timeout, b""
        while not text.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(fd, 16) if ready else b""
            if not chunk:
                break
            text += chunk
        return text.decode().strip()

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(3)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
            if proc.stdout:
                proc.stdout.close()
        if getattr(self, "runtime_dir", None):
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    # ---- programs ----

    def start(self, argv, **kw):
        """Starts a program; proc.output collects what it writes to stdout and
        stderr, in the order written (and passes it on to this script's stderr,
        for the log of a failing run)."""
        proc = subprocess.Popen(argv, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                preexec_fn=_die_with_parent, **kw)
        self.procs.append(proc)  # ended first: __exit__ goes backwards
        proc.output = Output(proc.stdout)
        return proc

    def x(self, *argv, check=True):
        """Runs an X client on this display and returns its output."""
        done = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=15)
        if check and done.returncode != 0:
            raise XError("%s failed: %s" % (" ".join(argv), done.stderr.strip()))
        return done.stdout

    @staticmethod
    def wait_for(condition, what, timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise XError("timed out waiting for " + what)
            time.sleep(0.05)

    # ---- windows ----

    def windows(self, name=None, pid=None):
        """Visible windows whose title contains name (plain text) and that belong to pid."""
        argv = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            argv += ["--pid", str(pid)]
        pattern = re.sub(r"([][.*+?(){}|^$\\])", r"\\\1", name) if name is not None else "."
        return self.x(*argv, "--name", pattern, check=False).split()

    def window(self, name=None, pid=None, timeout=3 * PATIENCE):
        # A program's window can take many seconds to appear on a machine
        # busy with builds (the program, the X server and the window manager
        # all start cold); the limit only ends a wait for one that never comes.
        try:
            return self.wait_for(lambda: (self.windows(name, pid) or [None])[0],
                                 "a window named %r" % name, timeout)
        except XError as e:
            raise XError("%s\n%s" % (e, self._window_report(pid))) from None

    def _window_report(self, pid):
        """What the screen and the program looked like when a window did not
        come: tells a slow start from an early exit or a wrong title."""
        lines = []
        for proc in self.procs:
            if pid is not None and proc.pid != pid:
                continue
            state = "running" if proc.poll() is None else "exited with %s" % proc.returncode
            lines.append("program %d (%s): %s" % (proc.pid, " ".join(map(str, proc.args))[:120], state))
            output = getattr(proc, "output", None)
            if output is not None:
                lines.append("  it wrote: %r" % output.lines[-20:])
        try:
            tree = self.x("xwininfo", "-root", "-children", check=False)
            lines.append("top-level windows:\n" + "\n".join(
                l for l in tree.splitlines() if l.strip().startswith("0x"))[:4000])
            if pid is not None:
                lines.append("windows of pid %d: %s" % (
                    pid, self.x("xdotool", "search", "--all", "--pid", str(pid), "--name", ".", check=False).split()))
        except (XError, OSError, subprocess.SubprocessError) as e:
            lines.append("the screen could not be read: %s" % e)
        return "\n".join(lines)

    def geometry(self, window):
        """The window's client area on the screen: x, y, width, height."""
        info = self.x("xwininfo", "-id", str(window))
        field = lambda label: int(info.split(label)[1].split()[0])
        return (field("Absolute upper-left X:"), field("Absolute upper-left Y:"),
                field("Width:"), field("Height:"))

    def wait_active(self, window):
        """Waits until the window manager has made the window the active one."""
        self.wait_for(lambda: self.x("xdotool", "getactivewindow", check=False).strip() == str(window),
                      "window %s to become active" % window, 5)

    def close_by_keyboard(self, window, proc):
        """Asks the window manager to close the window with Alt+F4, as a person
        would. openbox under load now and then misses the keystroke, so an
        unanswered request is made once more (and said so on stderr)."""
        for attempt in range(2):
            self.wait_active(window)
            self.key("alt+F4")
            try:
                return proc.wait(3)
            except subprocess.TimeoutExpired:
                print("alt+F4 #%d left the program running" % (attempt + 1), file=sys.stderr)
        raise XError("alt+F4 did not close window %s" % window)

    def settled_geometry(self, window, expected, timeout=PATIENCE):
        """The window's geometry once it equals expected, or as it is when the
        time is up: a window manager moves windows a little behind the pointer."""
        deadline = time.monotonic() + timeout
        while True:
            geometry = self.geometry(window)
            if geometry == tuple(expected) or time.monotonic() > deadline:
                return geometry
            time.sleep(0.05)

    # ---- input ----

    def move(self, x, y):
        # Not --sync: it waits forever when the pointer is already there.
        self.x("xdotool", "mousemove", str(x), str(y))
        self.wait_for(lambda: self.pointer() == (x, y), "the pointer to reach %d,%d" % (x, y), 2)

    def pointer(self):
        fields = dict(f.split(":") for f in self.x("xdotool", "getmouselocation").split())
        return int(fields["x"]), int(fields["y"])

    def press(self):
        self.x("xdotool", "mousedown", "1")

    def release(self):
        self.x("xdotool", "mouseup", "1")

    def click(self, x, y, button=1, repeat=1):
        """Clicks (repeat=2: double-clicks); separate clicks never merge into a double click."""
        time.sleep(max(0.0, self.last_click + DOUBLE_CLICK_SECONDS - time.monotonic()))
        self.move(x, y)
        self.x("xdotool", "click", "--repeat", str(repeat), "--delay", "60", str(button))
        self.last_click = time.monotonic()

    def drag(self, start, end, steps=10, release=True, output=None, follows=None, first_pixel=True):
        """Presses at start, moves to end in steps and releases (unless release is False).

        output: the program's output, when the press starts a window move. A
        move starts from where the pointer is when the program handles the
        press, so the pointer leaves only once the move loop has said it started.
        follows(dx, dy): true once what is dragged has followed the pointer dx,
        dy from start; checked after each step, so a drag never runs ahead of
        the move. The first step is a single pixel (unless first_pixel is
        False: the first step is then a whole step, as from a fast hand), so
        that whoever moves the window has visibly taken the move over before
        the pointer travels (a program leaves a move to the window manager
        only as long as the window follows a travelling pointer). A window
        manager that took the move over after a step's motion waits for the
        next motion: the pointer nudges it.
        """
        time.sleep(max(0.0, self.last_click + DOUBLE_CLICK_SECONDS - time.monotonic()))
        self.move(*start)
        mark = output.mark() if output else None
        self.press()
        if output:
            output.wait(MOVE_STARTED, mark, "the program to start moving on the press at %d,%d" % start)
        offsets = [((end[0] - start[0]) * i // steps, (end[1] - start[1]) * i // steps) for i in range(1, steps + 1)]
        if follows and first_pixel:
            offsets.insert(0, (1 if end[0] >= start[0] else -1, 0))
        for dx, dy in offsets:
            self.move(start[0] + dx, start[1] + dy)
            if follows:
                self._wait_following(lambda: follows(dx, dy), (start[0] + dx, start[1] + dy))
        if release:
            self.release()
        self.last_click = time.monotonic()

    def _wait_following(self, followed, point):
        deadline = time.monotonic() + PATIENCE
        while True:
            nudge = time.monotonic() + 0.5
            while time.monotonic() < nudge:
                if followed():
                    return
                time.sleep(0.02)
            if time.monotonic() > deadline:
                raise XError("what was dragged did not follow the pointer to %d,%d" % point)
            self.move(point[0], point[1] + 1)
            self.move(*point)

    def key(self, *keys):
        self.x("xdotool", "key", "--delay", "30", *keys)

    def bind_keys(self, text):
        """Gives every character of text outside ASCII a key of its own, before
        the program that is typed to starts. xdotool otherwise binds such a
        character to a spare key only while typing it and takes the binding back
        at once: a busy program reads the key after that and loses the
        character."""
        extra = sorted({ch for ch in text if ord(ch) > 0x7E})
        spare = range(255, 255 - len(extra), -1)  # rarely used multimedia keys
        self.x("xmodmap", *sum((["-e", "keycode %d = U%04X" % (code, ord(ch))] for code, ch in zip(spare, extra)),
                               []))

    def type(self, text):
        self.x("xdotool", "type", "--delay", "30", text)

    # ---- pixels ----

    def screenshot(self):
        return Image.parse(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                                          capture_output=True, timeout=15, check=True).stdout)

    def settled_shot(self, region, drawn=None):
        """The region's pixels (x, y, width, height) once painting has settled:
        drawn(picture) holds (when given) on two equal pictures in a row.
        Raises when that does not happen in time."""
        deadline = time.monotonic() + PATIENCE
        previous = None
        while time.monotonic() < deadline:
            shot = self.screenshot().crop(*region)
            if drawn is not None and not drawn(shot):
                shot = None
            elif previous is not None and shot.data == previous.data:
                return shot
            previous = shot
            time.sleep(0.05)
        raise XError("the picture of %s was %s" % (region, "never drawn" if previous is None else "still changing"))


class Output:
    """What a program writes to stdout and stderr, line by line in the order
    written: the events it prints and the framework's log lines."""

    def __init__(self, stream):
        self.lines = []
        self.read = 0  # where next() goes on
        self.ended = False
        self.changed = threading.Condition()
        threading.Thread(target=self._pump, args=(stream,), daemon=True).start()

    def _pump(self, stream):
        for raw in stream:
            line = raw.decode(errors="replace").rstrip("\n")
            print(line, file=sys.stderr, flush=True)
            with self.changed:
                self.lines.append(line)
                self.changed.notify_all()
        with self.changed:
            self.ended = True
            self.changed.notify_all()

    def mark(self):
        """The place reached so far: wait() and since() look only beyond it."""
        with self.changed:
            return len(self.lines)

    def since(self, mark, pattern=None):
        """The lines after mark (those matching pattern)."""
        with self.changed:
            return [line for line in self.lines[mark:] if pattern is None or re.search(pattern, line)]

    def wait(self, pattern, mark, what, timeout=PATIENCE):
        """Waits for a line after mark that matches pattern; returns the mark just past it."""
        deadline = time.monotonic() + timeout
        with self.changed:
            at = mark
            while True:
                for at in range(at, len(self.lines)):
                    if re.search(pattern, self.lines[at]):
                        return at + 1
                at = len(self.lines)
                left = deadline - time.monotonic()
                if left <= 0 or self.ended:
                    raise XError("timed out waiting for %s; the program wrote since: %r" % (what, self.lines[mark:]))
                self.changed.wait(left)

    def next(self, timeout=PATIENCE):
        """The next event the program prints (other lines are passed over), or
        None when none comes in time."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                while self.read < len(self.lines):
                    line = self.lines[self.read]
                    self.read += 1
                    if re.search(EVENT, line):
                        return line
                left = deadline - time.monotonic()
                if left <= 0 or self.ended:
                    return None
                self.changed.wait(left)


def require_tools():
    """Fails with the list of missing programs (scripts/deps.sh installs them)."""
    missing = [t for t in ("Xvfb", "xdotool", "xwininfo", "xprop", "xmodmap", "import", "convert", "openbox")
               if not shutil.which(t)]
    if missing:
        raise XError("missing tools: " + ", ".join(missing))

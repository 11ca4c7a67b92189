"""A private X server for one end-to-end test, driven the way a person would.

XSession starts Xvfb on a display number the server picks itself (-displayfd,
so parallel tests never collide), optionally openbox as the window manager,
and offers the few things the tests need: start a program, find its windows,
move and click the pointer, type, and take screenshots.
"""

import ctypes
import os
import queue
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
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime_dir)
        for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY"):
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
        # stderr goes where the test's own goes, for the log of a failing run.
        proc = subprocess.Popen(argv, env=self.env, stdout=subprocess.PIPE, preexec_fn=_die_with_parent, **kw)
        self.procs.append(proc)  # ended first: __exit__ goes backwards
        return proc

    def x(self, *argv, check=True):
        """Runs an X client on this display and returns its output."""
        done = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=15)
        if check and done.returncode != 0:
            raise XError("%s failed: %s" % (" ".join(argv), done.stderr.strip()))
        return done.stdout

    @staticmethod
    def wait_for(condition, what, timeout=10.0):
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

    def window(self, name=None, pid=None, timeout=10.0):
        return self.wait_for(lambda: (self.windows(name, pid) or [None])[0],
                             "a window named %r" % name, timeout)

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

    def settled_geometry(self, window, expected, timeout=2.0):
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

    def drag(self, start, end, steps=10, release=True):
        time.sleep(max(0.0, self.last_click + DOUBLE_CLICK_SECONDS - time.monotonic()))
        self.move(*start)
        self.press()
        # As a person does, and so that a busy program sees the press before
        # the pointer leaves: a move starts from where the pointer is then.
        time.sleep(0.15)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.02)
        time.sleep(0.1)
        if release:
            self.release()
        self.last_click = time.monotonic()

    def key(self, *keys):
        self.x("xdotool", "key", "--delay", "30", *keys)

    def type(self, text):
        self.x("xdotool", "type", "--delay", "30", text)

    # ---- pixels ----

    def screenshot(self):
        return Image.parse(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                                          capture_output=True, timeout=15, check=True).stdout)

    def settled_shot(self, region):
        """The region's pixels (x, y, width, height) once painting has settled:
        two equal pictures in a row."""
        previous = None
        for _ in range(40):
            shot = self.screenshot().crop(*region)
            if previous is not None and shot.data == previous.data:
                return shot
            previous = shot
            time.sleep(0.05)
        return previous


class Lines:
    """The lines a program writes to stdout, collected as they come."""

    def __init__(self, stream):
        self.queue = queue.Queue()
        threading.Thread(target=self._pump, args=(stream,), daemon=True).start()

    def _pump(self, stream):
        for line in stream:
            self.queue.put(line.decode().rstrip("\n"))

    def next(self, timeout=3.0):
        """The next line, or None when none comes in time."""
        try:
            return self.queue.get(timeout=timeout)
        except queue.Empty:
            return None


def require_tools():
    """Fails with the list of missing programs (scripts/deps.sh installs them)."""
    missing = [t for t in ("Xvfb", "xdotool", "xwininfo", "xprop", "import", "convert", "openbox")
               if not shutil.which(t)]
    if missing:
        raise XError("missing tools: " + ", ".join(missing))

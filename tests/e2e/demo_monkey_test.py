#!/usr/bin/env python3
"""The demo under a few hundred random mouse and keyboard actions.

A seeded random sequence of clicks, drags, double clicks, right clicks, key
presses and status bar menus; every dialog or menu that opens is closed again
so the run goes on. The demo must live through it all, and a double click on
the bulb must still end it with exit code 0.

The bulb ends the demo, so no pointer action ever lands in the left strip of
the title bar row (window x 0..30, y 0..22). The label decides "on the bulb"
from where the pointer is when it handles a double click, not where the click
was, so after each double click on the title bar the pointer stays put until
the dialog is up; and presses near each other are spaced out so that two
separate clicks never merge into a double click.

KELHEAD_MONKEY_SEED replays another sequence.
"""

import collections
import os
import random
import subprocess
import sys
import time
import unittest

from demo_app import GEOMETRY, TITLE, demo
from xsession import DOUBLE_CLICK_SECONDS, MOVE_STARTED, SCREEN

SEED = int(os.environ.get("KELHEAD_MONKEY_SEED", "20240611"))
WIDTH, HEIGHT = GEOMETRY[2:]
TITLE_BAR = (1, 1, 353, 21)            # x, y, width, height in the window
BULB_STRIP = 30                        # title bar row x 0..30: never touched
TITLE_ROW = 22
TITLE_BESIDE_BULB = (BULB_STRIP + 1, 1, 353 - BULB_STRIP, 21)
STATUS_BAR = (1, 134, 353, 15)
# Each edit box shows its own menu on a right click.
EDIT_BOXES = [(55, 53, 130, 21), (248, 53, 97, 21)]
# Where the window may be dragged: up to 120 px off the screen's left edge or
# all but 235 px off its right one, never off the top or bottom, so that part
# of the title bar beyond the bulb strip always stays on it to drag it back.
LEFT_RANGE = (-120, SCREEN[0] - 235)
TOP_RANGE = (0, SCREEN[1] - HEIGHT)
# A press this close to the last one, this soon, could make a double click.
MERGE_DISTANCE = 12
ACTIONS = [("click", 26), ("key", 34), ("right_click", 8), ("double_click", 5), ("title_double_click", 5),
           ("drag", 12), ("status_menu", 10)]
# xdotool's own click waits 100 ms after the release: press and release instead.
CLICK = ("mousedown", "1", "mouseup", "1")
RIGHT_CLICK = ("mousedown", "3", "mouseup", "3")
DOUBLE_CLICK = CLICK + ("sleep", "0.06") + CLICK
KEYS = ["a", "s", "W", "z", "1", "space", "BackSpace", "Tab", "shift+Tab", "Return", "Escape", "alt+s"]


def inside(point, box):
    x, y, width, height = box
    return x <= point[0] < x + width and y <= point[1] < y + height


class Monkey:
    def __init__(self, session, seed):
        self.session = session
        self.sequence = random.Random(seed)  # which actions, in which order
        self.rng = None  # each action's own choices, so that where the window ended up never shifts the sequence
        self.actions = collections.Counter()
        self.outcomes = collections.Counter()  # what the actions led to
        self.last_press = (0.0, -100, -100)
        self.origin = self.locate()

    # ---- where things are ----

    def locate(self):
        """The window's top-left on the screen once it has stopped moving."""
        previous = None
        for _ in range(60):
            now = tuple(self.session.geometry(self.session.form)[:2])
            if now == previous:
                return now
            previous = now
            time.sleep(0.05)
        return previous

    def screen(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    @staticmethod
    def on_screen(point):
        return 0 <= point[0] < SCREEN[0] and 0 <= point[1] < SCREEN[1]

    @staticmethod
    def safe(x, y):
        return not (x <= BULB_STRIP and y <= TITLE_ROW)

    def random_point(self, box=(0, 0, WIDTH, HEIGHT)):
        """A random window point in box that is on the screen and off the bulb strip."""
        bx, by, bw, bh = box
        for _ in range(200):
            x, y = self.rng.randrange(bx, bx + bw), self.rng.randrange(by, by + bh)
            if self.safe(x, y) and self.on_screen(self.screen(x, y)):
                return x, y
        raise AssertionError("no point of %s is on the screen; window at %s" % (box, self.origin))

    def popups(self):
        """The demo's visible windows besides its main window: dialogs, menus."""
        found = self.session.x("xdotool", "search", "--onlyvisible", "--pid", str(self.session.proc.pid),
                               "--class", ".", check=False).split()
        return [w for w in found if w != self.session.form]

    # ---- input ----

    def spaced(self, point):
        """Waits so that a press at point cannot join the last one into a double click."""
        when, x, y = self.last_press
        if abs(point[0] - x) + abs(point[1] - y) < MERGE_DISTANCE:
            time.sleep(max(0.0, when + DOUBLE_CLICK_SECONDS - time.monotonic()))

    def pointer_action(self, point, *commands):
        # One xdotool run: the move and the buttons reach the server in order.
        self.spaced(point)
        self.session.x("xdotool", "mousemove", str(point[0]), str(point[1]), *commands)
        self.last_press = (time.monotonic(), point[0], point[1])

    def key(self, *keys):
        self.session.x("xdotool", "key", *keys)

    def close(self, window, keys, how):
        """Closes a dialog or menu by keys (tried again if a busy program missed them)."""
        for attempt in range(4):
            self.key(*keys)
            try:
                self.session.wait_for(lambda: window not in self.popups(), "%s to close" % how, 1.5)
                return
            except AssertionError:
                print("%s: %s #%d left it open" % (how, "+".join(keys), attempt + 1), file=sys.stderr)
        raise AssertionError("%s did not close with %s" % (how, "+".join(keys)))

    def wait_popup(self, what):
        def opened():
            if self.session.proc.poll() is not None:
                raise AssertionError("the demo ended (code %s) instead of showing %s" %
                                     (self.session.proc.returncode, what))
            return self.popups()
        return self.session.wait_for(opened, what, 5)[0]

    def wait_focus(self, window):
        try:
            self.session.wait_for(
                lambda: self.session.x("xdotool", "getwindowfocus", check=False).strip() == window, "focus", 2)
            # The program may see its focus change a moment after the server.
            time.sleep(0.1)
        except AssertionError:
            pass  # keys are tried again in close() if they went elsewhere

    # ---- actions ----

    def do_click(self):
        self.pointer_action(self.screen(*self.random_point()), *CLICK)

    def do_right_click(self):
        point = self.random_point()
        self.pointer_action(self.screen(*point), *RIGHT_CLICK)
        # A menu may take a moment to show; one that came after the next
        # click had started would swallow that click.
        for name, boxes in (("edit box menu", EDIT_BOXES), ("status bar menu", [STATUS_BAR])):
            if any(inside(point, box) for box in boxes):
                menu = self.wait_popup("the %s after a right click at %s" % (name, point))
                self.close(menu, ["Escape"], "the " + name)
                self.outcomes[name.replace(" ", "_")] += 1

    def do_key(self):
        self.key(self.rng.choice(KEYS))

    def do_double_click(self):
        """Below the title bar: nothing to wait for."""
        point = self.random_point((0, TITLE_ROW + 1, WIDTH, HEIGHT - TITLE_ROW - 1))
        self.pointer_action(self.screen(*point), *DOUBLE_CLICK)

    def do_title_double_click(self):
        """On the title bar beside the bulb: the message dialog, closed again."""
        self.origin = self.locate()
        point = self.random_point(TITLE_BESIDE_BULB)
        self.pointer_action(self.screen(*point), *DOUBLE_CLICK)
        dialog = self.wait_popup("the message dialog after a double click at %s" % (point,))
        self.wait_focus(dialog)
        key = self.rng.choice(["Return", "Escape"])
        self.close(dialog, [key], "the message dialog")
        self.outcomes["dialog_closed_by_" + key] += 1

    def do_drag(self):
        # Half of them by the title bar, which moves the window.
        start = self.random_point(TITLE_BESIDE_BULB if self.rng.random() < 0.5 else (0, 0, WIDTH, HEIGHT))
        dx, dy = self.rng.randint(-60, 60), self.rng.randint(-60, 60)
        on_title_bar = inside(start, TITLE_BAR)
        if on_title_bar:
            # Keep the window where it can be found and the drag can undo.
            dx = min(max(dx, LEFT_RANGE[0] - self.origin[0]), LEFT_RANGE[1] - self.origin[0])
            dy = min(max(dy, TOP_RANGE[0] - self.origin[1]), TOP_RANGE[1] - self.origin[1])
        sx, sy = self.screen(*start)
        dx = min(max(dx, -sx), SCREEN[0] - 1 - sx)
        dy = min(max(dy, -sy), SCREEN[1] - 1 - sy)
        steps = self.rng.randint(2, 5)
        moves = []
        for i in range(1, steps + 1):
            moves += ["mousemove", str(sx + dx * i // steps), str(sy + dy * i // steps), "sleep", "0.02"]
        if on_title_bar:
            # A window move starts from where the pointer is when the demo
            # handles the press: the pointer leaves once the demo says it started.
            mark = self.session.output.mark()
            self.pointer_action((sx, sy), "mousedown", "1")
            self.session.output.wait(MOVE_STARTED, mark, "the move on a title bar press at %s" % (start,))
            self.session.x("xdotool", *moves, "mouseup", "1")
        else:
            self.pointer_action((sx, sy), "mousedown", "1", *moves, "mouseup", "1")
        expected = (self.origin[0] + dx, self.origin[1] + dy) if on_title_bar else self.origin
        self.origin = self.locate()
        if on_title_bar:
            self.outcomes["title_drag"] += 1
        if self.origin != expected:
            # A window manager's edge resistance, or one that took the move over late.
            self.outcomes["drag_off_target"] += 1

    def do_status_menu(self):
        point = self.random_point(STATUS_BAR)
        self.pointer_action(self.screen(*point), *RIGHT_CLICK)
        menu = self.wait_popup("the status bar menu after a right click at %s" % (point,))
        if self.rng.random() < 0.5:
            self.close(menu, ["Escape"], "the status bar menu")
            self.outcomes["menu_closed_by_Escape"] += 1
            return
        # A click outside the menu, in the window below the title bar.
        mx, my, mw, mh = self.session.geometry(menu)
        for _ in range(50):
            x, y = self.screen(*self.random_point((0, TITLE_ROW + 1, WIDTH, HEIGHT - TITLE_ROW - 1)))
            if not inside((x, y), (mx - 2, my - 2, mw + 4, mh + 4)):
                self.pointer_action((x, y), *CLICK)
                self.session.wait_for(lambda: menu not in self.popups(), "the menu to close after a click", 5)
                self.outcomes["menu_closed_by_click"] += 1
                return
        self.close(menu, ["Escape"], "the status bar menu")
        self.outcomes["menu_closed_by_Escape"] += 1

    def close_strays(self, after):
        """Closes whatever else opened (an edit box's own menu, say)."""
        for window in self.popups():
            self.outcomes["popup_after_" + after] += 1
            self.close(window, ["Escape"], "a stray window")

    def run(self, count):
        kinds, weights = zip(*ACTIONS)
        for number in range(count):
            kind = self.sequence.choices(kinds, weights)[0]
            self.rng = random.Random(self.sequence.getrandbits(64))
            getattr(self, "do_" + kind)()
            self.actions[kind] += 1
            self.close_strays(kind)
            if self.session.proc.poll() is not None:
                raise AssertionError("the demo ended (code %s) at action %d, a %s" %
                                     (self.session.proc.returncode, number + 1, kind))

    # ---- the end ----

    def fully_on_screen(self):
        left, top = self.origin
        return 0 <= left and 0 <= top and left + WIDTH <= SCREEN[0] and top + HEIGHT <= SCREEN[1]

    def bring_back(self):
        """Drags the window by its title bar to the screen's centre, if part of it is off the screen."""
        self.origin = self.locate()
        for _ in range(2):  # a window manager may take the move over late and fall short
            if self.fully_on_screen():
                return
            grip = self.screen(200, 10)
            self.spaced(grip)
            self.session.drag(grip, (grip[0] + GEOMETRY[0] - self.origin[0], grip[1] + GEOMETRY[1] - self.origin[1]),
                              output=self.session.output)
            self.last_press = (time.monotonic(),) + grip
            self.origin = self.locate()


class DemoMonkey(unittest.TestCase):
    def run_round(self, window_manager, count, seed):
        print("monkey seed %d, %d actions, window manager: %s" % (seed, count, window_manager), file=sys.stderr)
        with demo(window_manager) as session:
            monkey = Monkey(session, seed)
            started = time.monotonic()
            monkey.run(count)
            tally = lambda counter: ", ".join("%s %d" % kv for kv in sorted(counter.items())) or "-"
            print("  %.1f s; actions: %s\n  outcomes: %s" % (time.monotonic() - started, tally(monkey.actions),
                                                             tally(monkey.outcomes)), file=sys.stderr)

            self.assertIsNone(session.proc.poll(), "the demo ended")
            self.assertIn(session.form, session.windows(TITLE, pid=session.proc.pid), "the window is gone")
            self.assertEqual(session.geometry(session.form)[2:], (WIDTH, HEIGHT))

            monkey.bring_back()
            self.assertTrue(monkey.fully_on_screen(),
                            "the window could not be brought back on the screen: %s" % (monkey.origin,))
            # Double click on the bulb; once more if a busy program swallowed it.
            for attempt in range(2):
                monkey.pointer_action(monkey.screen(15, 11), *DOUBLE_CLICK)
                try:
                    code = session.proc.wait(5)
                    break
                except subprocess.TimeoutExpired:
                    print("bulb double click #%d left the demo running" % (attempt + 1), file=sys.stderr)
                    monkey.close_strays("bulb")
            else:
                self.fail("a double click on the bulb did not end the demo")
            self.assertEqual(code, 0)

    def test_random_actions_without_window_manager(self):
        self.run_round(False, 300, SEED)

    def test_random_actions_under_openbox(self):
        self.run_round(True, 100, SEED + 1)


if __name__ == "__main__":
    unittest.main()

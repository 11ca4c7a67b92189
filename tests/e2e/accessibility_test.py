#!/usr/bin/env python3
"""What a screen reader finds in the demo and the preview tool, read over the
desktop's accessibility bus as a screen reader reads it.

The script runs itself inside a private D-Bus session (dbus-run-session) with
the accessibility bus started in it, and reads the programs' objects with
pyatspi, which loads in Debian's own /usr/bin/python3.
"""

import os
import shutil
import subprocess
import sys
import time
import unittest

if os.environ.get("KELHEAD_A11Y_SESSION") != "1":
    missing = [t for t in ("dbus-run-session", "/usr/bin/python3", "/usr/libexec/at-spi-bus-launcher")
               if not shutil.which(t)]
    if missing:
        sys.exit("missing: " + ", ".join(missing) + " (scripts/deps.sh installs them)")
    os.environ["KELHEAD_A11Y_SESSION"] = "1"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])

import warnings  # noqa: E402

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

# pyatspi calls functions its own library has since renamed.
warnings.filterwarnings("ignore", category=DeprecationWarning)

from demo_app import TITLE, at  # noqa: E402
from xsession import HERE, PATIENCE, XSession, binary  # noqa: E402

BUS_LAUNCHER = None
MENU_ITEM = "menu item"  # "menu item" and "check menu item"


def setUpModule():
    global BUS_LAUNCHER
    BUS_LAUNCHER = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tearDownModule():
    BUS_LAUNCHER.terminate()
    BUS_LAUNCHER.wait()


def pump(seconds):
    """Lets the bus deliver events for a while."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def application(pid):
    """The program's object on the bus, once it has registered there."""
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:  # an application that went away while listed
                pass
        pump(0.1)
    raise AssertionError("process %d never appeared on the accessibility bus" % pid)


def descendants(node):
    """Every node below node. A child that goes away while the tree is walked
    (a window closing) comes back as None and is left out."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_all(root, role):
    return [n for n in descendants(root) if n.getRoleName() == role]


def one(root, role, name):
    found = [n for n in find_all(root, role) if n.name == name]
    assert len(found) == 1, "%s %r: found %d" % (role, name, len(found))
    return found[0]


def related(node, relation):
    targets = []
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            targets += [r.getTarget(i) for i in range(r.getNTargets())]
    return targets


def action_names(node):
    """The actions a screen reader offers on node; none where it has no Action interface."""
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    names = action_names(node)
    assert name in names, "%r offers %s" % (node.name, names)
    node.queryAction().doAction(names.index(name))


def wait_for(condition, what):
    deadline = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("waited in vain for " + what)
        pump(0.1)


class ScreenReaderTest(unittest.TestCase):
    def start(self, argv, **kw):
        session = self.enterContext(XSession())
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        proc = session.start(argv, **kw)
        session.form = session.window(pid=proc.pid)
        return session, proc, application(proc.pid)

    def test_demo_tree_reads_like_the_window(self):
        _, _, app = self.start([binary("demo/kelhead-demo")])
        frame = one(app, "frame", TITLE)
        headings = [(h.name, h.description) for h in find_all(frame, "heading")]
        self.assertEqual(headings, [("TKelHeadLabel", "Demonstration..."), ("WebServer-Settings", "Proxy"),
                                    ("Status: Server idle", 'Click "right" mouse-button')])
        labels = [label.name for label in find_all(frame, "label")]
        self.assertEqual(labels, ["Proxy:", "Doubleclick the header!", "Port:"])
        fields = find_all(frame, "text")
        self.assertEqual([f.name for f in fields], ["Proxy:", "Port:"])
        for field in fields:
            with self.subTest(field=field.name):
                label = one(frame, "label", field.name)
                self.assertEqual([t.name for t in related(field, pyatspi.RELATION_LABELLED_BY)], [field.name])
                self.assertEqual([t.getRoleName() for t in related(label, pyatspi.RELATION_LABEL_FOR)], ["text"])
        # A glyph says whose it is: the title's, which a double click on it
        # ends the demo with, is a button; the settings header's, with no
        # handler, a picture. A header label is no focus stop.
        title = one(frame, "heading", "TKelHeadLabel")
        glyphs = {h.name: [(c.getRoleName(), c.name, action_names(c)) for c in descendants(h)]
                  for h in find_all(frame, "heading")}
        self.assertEqual(glyphs, {"TKelHeadLabel": [("push button", "TKelHeadLabel icon", ["doubleClick"])],
                                  "WebServer-Settings": [("image", "WebServer-Settings icon", [])],
                                  "Status: Server idle": []})
        # The title offers its double click, the status bar its menu.
        self.assertEqual({h.name: action_names(h) for h in find_all(frame, "heading")},
                         {"TKelHeadLabel": ["click", "doubleClick"], "WebServer-Settings": ["click"],
                          "Status: Server idle": ["click", "ShowMenu"]})
        self.assertFalse(title.getState().contains(pyatspi.STATE_FOCUSABLE))
        self.assertTrue(fields[0].getState().contains(pyatspi.STATE_FOCUSABLE))

    def test_open_popup_menu_names_its_items_and_their_states(self):
        # A pop-up menu is no child of the application: a screen reader meets
        # it through the focus moving onto its items, and reads the menu from there.
        session, _, _ = self.start([binary("demo/kelhead-demo")])
        focused = []
        listener = lambda event: focused.append(event.source) if event.detail1 else None  # noqa: E731
        pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
        try:
            pump(1.0)  # the program learns that someone listens
            session.click(*at(session, 100, 140), button=3)  # the status bar's menu
            deadline = time.monotonic() + PATIENCE
            while not any(MENU_ITEM in f.getRoleName() for f in focused) and time.monotonic() < deadline:
                session.key("Down")
                pump(0.3)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")
        item = next(f for f in focused if MENU_ITEM in f.getRoleName())
        menu = item.parent
        self.assertEqual(menu.getRoleName(), "popup menu")
        items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        states = {i.name: i.getState() for i in items if MENU_ITEM in i.getRoleName()}
        self.assertEqual(list(states), ["Status-Settings:", "Monitor Connections", 'Create "Admin"-Messages', "..."])
        self.assertFalse(states["Status-Settings:"].contains(pyatspi.STATE_ENABLED))
        self.assertTrue(states["Monitor Connections"].contains(pyatspi.STATE_CHECKED))
        self.assertTrue(states['Create "Admin"-Messages'].contains(pyatspi.STATE_CHECKED))
        self.assertTrue(states["..."].contains(pyatspi.STATE_ENABLED))
        self.assertFalse(states["..."].contains(pyatspi.STATE_CHECKED))
        session.key("Escape")

    def test_show_menu_action_opens_the_status_bar_menu_for_the_keyboard(self):
        # Opened by the action, the menu has its first item that can be chosen
        # focused at once (past the disabled title and the separator), and the
        # arrow keys walk on from there.
        session, _, app = self.start([binary("demo/kelhead-demo")])
        status = one(one(app, "frame", TITLE), "heading", "Status: Server idle")
        focused = []
        listener = lambda event: focused.append(event.source) if event.detail1 else None  # noqa: E731

        def items():
            return [f.name for f in focused if MENU_ITEM in f.getRoleName()]

        pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
        try:
            pump(1.0)  # the program learns that someone listens
            do_action(status, "ShowMenu")
            wait_for(lambda: items(), "a menu item to take the focus")
            for key in ("Down", "Down", "Up"):
                heard = len(items())
                session.key(key)
                wait_for(lambda: len(items()) > heard, "the focus to move on " + key)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")
        self.assertEqual(items(), ["Monitor Connections", 'Create "Admin"-Messages', "...",
                                   'Create "Admin"-Messages'])
        self.assertEqual(next(f for f in focused if MENU_ITEM in f.getRoleName()).parent.getRoleName(), "popup menu")
        session.key("Escape")

    def test_title_double_click_action_runs_on_dbl_click(self):
        # The demo answers a double click on its title with a message box; the
        # action returns at once, though the box waits for its button.
        _, _, app = self.start([binary("demo/kelhead-demo")])
        title = one(one(app, "frame", TITLE), "heading", "TKelHeadLabel")
        do_action(title, "doubleClick")
        message = 'You "doubleclicked" the header...'

        def boxes():
            return [w for w in app if w is not None and any(n.name == message for n in descendants(w))]

        wait_for(boxes, "the message box")
        # Closed as a screen reader user would, by its button's action.
        buttons = find_all(boxes()[0], "push button")
        self.assertEqual([b.name for b in buttons], ["OK"])
        do_action(buttons[0], "Press")
        wait_for(lambda: not boxes(), "the message box to close")

    def test_glyph_double_click_action_ends_the_demo(self):
        _, proc, app = self.start([binary("demo/kelhead-demo")])
        title = one(one(app, "frame", TITLE), "heading", "TKelHeadLabel")
        do_action(one(title, "push button", "TKelHeadLabel icon"), "doubleClick")
        self.assertEqual(proc.wait(PATIENCE), 0)

    def renamed_after(self, form, watched, command, done):
        """Starts the preview on form, finds the object watched (role, name),
        sends command and collects the (role, name) of each object announced
        renamed until done(heard): the object and what was heard."""
        _, proc, app = self.start([binary("tools/kelhead-preview"), "--commands", form], stdin=subprocess.PIPE)
        self.addCleanup(proc.stdin.close)
        node = one(app, *watched)
        heard = []
        listener = lambda event: heard.append((event.source.getRoleName(), event.source.name))  # noqa: E731
        pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
        try:
            pump(1.0)  # the program learns that someone listens
            proc.stdin.write(command)
            proc.stdin.flush()
            deadline = time.monotonic() + PATIENCE
            while not done(heard) and time.monotonic() < deadline:
                pump(0.1)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
        return node, heard

    def test_caption_change_is_announced(self):
        # The glyph, named after the caption, is renamed with it.
        label, heard = self.renamed_after(os.path.join(HERE, "forms", "mouse_form.txt"), ("heading", "Glyph"),
                                          b"GlyphLabel.Caption=Server busy\n",
                                          lambda heard: ("push button", "Server busy icon") in heard)
        self.assertIn(("heading", "Server busy"), heard)
        self.assertEqual(label.name, "Server busy")
        self.assertEqual([c.name for c in descendants(label)], ["Server busy icon"])

    def test_new_hint_renames_the_glyph(self):
        glyph, heard = self.renamed_after(os.path.join(HERE, "forms", "mouse_form.txt"), ("push button", "Glyph icon"),
                                          b"GlyphLabel.Hint=Open the log\n",
                                          lambda heard: ("push button", "Open the log") in heard)
        self.assertEqual(glyph.name, "Open the log")

    def test_new_label_caption_renames_the_field_it_labels(self):
        field, heard = self.renamed_after(os.path.join(HERE, "..", "forms", "settings_form.txt"), ("text", "Port:"),
                                          b"PortLabel.Caption=Server:\n", lambda heard: ("text", "Server:") in heard)
        # The label's own news, then the field's: it is the field a reader is in.
        self.assertEqual(sorted(set(heard)), [("label", "Server:"), ("text", "Server:")])
        self.assertEqual(field.name, "Server:")


if __name__ == "__main__":
    unittest.main()

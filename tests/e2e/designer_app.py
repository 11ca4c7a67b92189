"""The designer's stored form in a folder of its own, and what the designer
says of it, for the designer_*_test scripts."""

import os
import shutil
import subprocess
import tempfile
import unittest

from xsession import XSession, binary


def sheet(objects, colour="clBtnFace", height=120):
    """A 300-pixel-wide form Sheet holding objects (stored text, indented two
    spaces), written as the designer saves it, so that a save of the same
    form gives the same bytes."""
    return ("object Sheet: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Sheet'\n  ClientHeight = %d\n"
            "  ClientWidth = 300\n  Color = %s\n  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n"
            "  Font.Height = -11\n  Font.Name = 'Tahoma'\n  Font.Style = []\n  OldCreateOrder = False\n"
            "  PixelsPerInch = 96\n  TextHeight = 13\n%send\n") % (height, colour, objects)


def dump(path, name="Title"):
    """The inspector's rows for one component, as the designer lists them."""
    return subprocess.run([binary("designer/kelhead-designer"), "--dump", path, name], capture_output=True,
                          timeout=30, check=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout.decode("utf-8")


def top_level_rows(path, name="Title"):
    """The names of the rows a component shows first (not those inside groups)."""
    names = [line.split(" = ")[0] for line in dump(path, name).splitlines()]
    return [n for n in names if "." not in n]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class SheetTestCase(unittest.TestCase):
    """Each test gets FORM as sheet.txt in a fresh folder (self.path)."""

    FORM = ""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kelhead-designer-")
        self.path = os.path.join(self.dir, "sheet.txt")
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(self.FORM)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class DesignerTestCase(SheetTestCase):
    """A SheetTestCase that opens the designer on its form."""

    def open_designer(self, path=None):
        """The designer on path (the sheet by default) in a session of its own:
        the session and its window."""
        session = self.enterContext(XSession(window_manager=True))
        proc = session.start([binary("designer/kelhead-designer"), path or self.path])
        window = session.window(self.title(path=path), pid=proc.pid)
        session.wait_active(window)
        return session, window

    def title(self, marked=False, path=None):
        """The window's title, with the mark of unsaved changes or without."""
        return ("*" if marked else "") + (path or self.path) + " - kelhead-designer"

    def wait_title(self, session, window, marked, what, path=None):
        session.wait_for(lambda: window_name(session, window) == self.title(marked, path), what)

    def save_form(self, session, window, path=None, what="Save to write the form"):
        """Ctrl+S, and the title without the mark of unsaved changes: the saved text."""
        path = path or self.path
        session.key("ctrl+s")
        self.wait_title(session, window, False, what, path)
        return read(path)

    def edit_rows(self, session, window, name, rows, path=None):
        """Types each (row, text) of rows into the inspector, which shows
        component name, and saves after each, so that each edit shows in the
        title; "Group.Member" opens the group for it and closes it again. The
        rows come in the order the designer lists them for the saved form
        (--dump)."""
        path = path or self.path
        self.save_form(session, window, path)
        listed = [line.split(" = ")[0] for line in dump(path, name).splitlines()]
        for row, text in rows:
            group, _, member = row.partition(".")
            placed = session.geometry(window)
            session.click(placed[0] + placed[2] // 2 + 30, placed[1] + 91)  # a row of the inspector
            # Keys go to an open editor: Escape first, every time. The row that
            # becomes current opens its editor; the list may be scrolled, so
            # from its first row.
            session.key("Escape", "End", "Escape", "Home")
            for _ in range([r for r in listed if "." not in r].index(group)):
                session.key("Escape", "Down")
            if member:
                members = [r for r in listed if r.startswith(group + ".") and r.count(".") == 1]
                session.key("Escape", "Right")
                for _ in range(members.index(row) + 1):
                    session.key("Escape", "Down")
            session.key("ctrl+a")
            session.x("xdotool", "type", "--delay", "30", "--", text)  # text may start with "-"
            session.key("Return")
            self.wait_title(session, window, True, "the %s edit to change the form" % row, path)
            if member:
                session.key("Escape", "Left", "Escape", "Left")  # up to the group, which closes
            self.save_form(session, window, path)


def open_through_menu(session, path):
    """Starts the designer on its built-in layout and opens path through
    File > Open: the designer's process once the path has been entered."""
    proc = session.start([binary("designer/kelhead-designer")])
    session.wait_active(session.window("kelhead-designer", pid=proc.pid))
    session.key("ctrl+o")
    session.wait_active(session.window("Open form", pid=proc.pid))
    session.type(path)
    session.key("Return")
    return proc


def form_origin(session, window):
    """Where the designed form's client area starts on the screen, for forms
    the tests make white: the top and left of its white pixels near the
    designer window's top left (the selection frame's dashes and handles
    cover parts of its edges, never a whole edge)."""
    placed = session.geometry(window)

    def find():
        shot = session.screenshot()
        white = [(x, y) for y in range(placed[1], placed[1] + 200) for x in range(placed[0], placed[0] + 200)
                 if shot.pixel(x, y) == (255, 255, 255)]
        return white and (min(x for x, _ in white), min(y for _, y in white))
    return session.wait_for(find, "the form on the design surface")


def type_caption(session, window, path, text, name="Title"):
    """Selects the component at the left of the form's first row on the design
    surface and types text into its Caption row in the inspector."""
    placed = session.geometry(window)
    inspector = (placed[0] + placed[2] // 2, placed[1] + 60, placed[2] // 2, placed[3] - 60)
    shown = session.settled_shot(inspector)
    session.click(placed[0] + 100, placed[1] + 62)
    session.wait_for(lambda: session.screenshot().crop(*inspector).data != shown.data,
                     "the inspector to show the component")
    session.settled_shot(inspector)
    session.click(placed[0] + placed[2] // 2 + 30, placed[1] + 91)
    for _ in range(top_level_rows(path, name).index("Caption")):
        session.key("Escape", "Down")
    session.key("ctrl+a")
    session.type(text)
    session.key("Return")


def window_name(session, window):
    return session.x("xdotool", "getwindowname", str(window)).strip()

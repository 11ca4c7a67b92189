#!/usr/bin/env python3
"""A form like the demo's main form, built in kelhead-designer from File >
New with the mouse and the keyboard alone, as a new user would: the form
renamed MainForm (its class follows, TMainForm) and sized; header labels,
labels and edit boxes dragged out or clicked onto it from the Insert menu and
captioned in the inspector; a pop-up menu with two items. Saved under a new
name, the file is read back and shown by the demo (kelhead-demo --layout).

With KELHEAD_WALKTHROUGH_DIR set, the steps are kept there as pictures
(docs/designer-walkthrough.md shows them)."""

import os
import unittest

from designer_app import DesignerTestCase, form_origin, read, window_name
from xsession import binary

# A white scratch form: the designer opens on it, and it shows where forms sit on the surface.
FORM = """object Sheet: TForm
  Caption = 'Sheet'
  ClientHeight = 120
  ClientWidth = 300
  Color = clWhite
end
"""

# The Insert menu's entries, in order.
INSERT = ["TEdit", "TKelHeadLabel", "TLabel", "TPanel", "TPopupMenu", "Menu Item"]
PICTURES = os.environ.get("KELHEAD_WALKTHROUGH_DIR")


class DesignerWalkthrough(DesignerTestCase):
    FORM = FORM

    def setUp(self):
        super().setUp()
        self.built = os.path.join(self.dir, "MainForm.txt")
        self.step = 0

    # ---- what a user does ----

    def at(self, x, y):
        """The screen point of form point (x, y)."""
        placed = self.session.geometry(self.window)
        return placed[0] + self.origin[0] + x, placed[1] + self.origin[1] + y

    def insert(self, entry):
        self.session.key("alt+i")
        self.session.key(*(["Down"] * INSERT.index(entry)), "Return")

    def place(self, entry, start, end=None):
        """Chooses entry from the Insert menu and clicks at start, or drags out start to end."""
        self.insert(entry)
        if end:
            self.session.drag(self.at(*start), self.at(*end))
        else:
            self.session.click(*self.at(*start))

    def save(self):
        return self.save_form(self.session, self.window, self.built)

    def edit(self, name, *rows):
        """Types each (row, text) into the inspector showing component name."""
        self.edit_rows(self.session, self.window, name, rows, self.built)

    def select(self, x, y):
        self.session.click(*self.at(x, y))

    def picture(self, what):
        """Keeps the designer window as the next step's picture, when asked to."""
        self.step += 1
        if not PICTURES:
            return
        os.makedirs(PICTURES, exist_ok=True)
        placed = self.session.geometry(self.window)
        shot = self.session.settled_shot(placed)
        shot.save_png(os.path.join(PICTURES, "%02d-%s.png" % (self.step, what)))

    # ---- the walk ----

    def test_a_new_user_builds_the_demo_form_and_the_demo_shows_it(self):
        self.session, self.window = self.open_designer()
        placed = self.session.geometry(self.window)
        white = form_origin(self.session, self.window)
        self.origin = (white[0] - placed[0], white[1] - placed[1])

        self.session.key("ctrl+n")
        self.session.wait_for(lambda: window_name(self.session, self.window) == "Form1 (new form) - kelhead-designer",
                              "Ctrl+N to start a new form")
        self.picture("new-form")

        # Saved at once under its name, so that every later Ctrl+S saves there.
        self.session.key("ctrl+s")
        self.session.wait_for(lambda: self.session.windows("Save form"), "the Save dialog")
        self.session.type(self.built)
        self.session.key("Return")
        self.wait_title(self.session, self.window, False, "Save As to name the form", self.built)

        self.edit("Form1", ("Name", "MainForm"))
        self.edit("MainForm",
                  ("Caption", "Demo"),
                  ("ClientWidth", "352"),
                  ("ClientHeight", "152"))

        # The title bar: along the top, navy into white, in a larger white font.
        # Dragged out, a header label keeps the size drawn (AutoBounds goes off).
        self.place("TKelHeadLabel", (0, 0), (352, 24))
        self.edit("KelHeadLabel1",
                  ("Caption", "TKelHeadLabel"),
                  ("Align", "alTop"),
                  ("Height", "22"),
                  ("Gradient.StartColor", "clNavy"),
                  ("Gradient.EndColor", "clWhite"),
                  ("Font.Color", "clWhite"),
                  ("Font.Height", "-16"),
                  ("SubCaption.Caption", "Demonstration"),
                  ("FormMove", "True"))
        self.place("TKelHeadLabel", (8, 32), (344, 48))  # 336 wide
        self.edit("KelHeadLabel2",
                  ("Caption", "WebServer-Settings"),
                  ("Height", "17"))
        self.picture("header-labels")

        self.place("TLabel", (16, 64))
        self.edit("Label1", ("Caption", "Proxy:"))
        self.place("TEdit", (56, 56), (184, 80))
        self.place("TLabel", (200, 64))
        self.edit("Label2", ("Caption", "Port:"))
        self.place("TEdit", (240, 56), (344, 80))
        self.place("TLabel", (16, 104))
        self.edit("Label3", ("Caption", "Doubleclick the header!"))
        self.place("TKelHeadLabel", (0, 128), (352, 152))
        self.edit("KelHeadLabel3",
                  ("Caption", "Status: Server idle"),
                  ("Align", "alBottom"),
                  ("Height", "17"),
                  ("SubCaption.Caption", 'Click "right" mouse-button'))

        self.place("TPopupMenu", (312, 96))
        self.insert("Menu Item")
        self.edit("MenuItem1", ("Caption", "Monitor Connections"))
        self.insert("Menu Item")
        self.edit("MenuItem2", ("Caption", "Create Admin-Messages"))
        self.select(200, 140)  # the status bar shows the menu on a right click
        self.edit("KelHeadLabel3", ("PopupMenu", "PopupMenu1"))
        self.picture("laid-out")
        self.save()

        saved = read(self.built)
        self.assertTrue(saved.startswith("object MainForm: TMainForm\n"), saved[:200])
        for line in ["  Caption = 'Demo'\n", "  ClientHeight = 152\n", "  ClientWidth = 352\n",
                     "  object KelHeadLabel1: TKelHeadLabel\n    Left = 0\n    Top = 0\n    Width = 352\n"
                     "    Height = 22\n    Align = alTop\n    AutoBounds = False\n",
                     "    Gradient.StartColor = clNavy\n", "    SubCaption.Caption = 'Demonstration'\n",
                     "    PopupMenu = PopupMenu1\n",
                     "  object KelHeadLabel2: TKelHeadLabel\n    Left = 8\n    Top = 32\n    Width = 336\n"
                     "    Height = 17\n    AutoBounds = False\n",
                     "    Caption = 'WebServer-Settings'\n", "    Caption = 'Proxy:'\n",
                     "  object Edit2: TEdit\n    Left = 240\n    Top = 56\n    Width = 104\n",
                     "    Caption = 'Status: Server idle'\n", "  object PopupMenu1: TPopupMenu\n",
                     "    object MenuItem2: TMenuItem\n      Caption = 'Create Admin-Messages'\n"]:
            self.assertIn(line, saved)

        # The demo reads the saved layout as its main form and shows it.
        demo = self.session.start([binary("demo/kelhead-demo"), "--layout", self.built])
        shown = self.session.window("Demo", pid=demo.pid)
        self.session.wait_active(shown)
        if PICTURES:
            self.session.settled_shot(self.session.geometry(shown)).save_png(
                os.path.join(PICTURES, "%02d-in-the-demo.png" % (self.step + 1)))
        self.assertIsNone(demo.poll(), "the demo ended instead of showing the layout")


if __name__ == "__main__":
    unittest.main()

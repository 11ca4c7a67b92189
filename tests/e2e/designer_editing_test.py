#!/usr/bin/env python3
"""Editing in kelhead-designer: an inspector edit is undone back to the bytes
the form was opened with, redone, saved, and undone again; the keyboard moves,
resizes and deletes the selected control on the design surface, and undo
brings a deleted control back; the mouse drags the selection on the grid, whose
size the designer remembers between runs; a class chosen from the Insert menu
is placed where the form is clicked, named as the naming rule says; a new font
for the form keeps every bound when the form is opened again; a new form
leaves the window the size it was."""

import os
import unittest

from designer_app import DesignerTestCase, read, sheet, type_caption, window_name
from xsession import XSession, binary

CHANGED = "Undone caption"
FORM = sheet("""  object Title: TKelHeadLabel
    Left = 0
    Top = 0
    Width = 300
    Height = 30
    AutoBounds = False
    BoundLines = []
    SubCaption.Ellipsis = False
    SubCaption.Style = []
    Caption = 'Title'
  end
""")


class DesignerEditing(DesignerTestCase):
    FORM = FORM

    def test_undo_comes_back_to_the_saved_bytes(self):
        session, window = self.open_designer()
        type_caption(session, window, self.path, CHANGED)
        self.wait_title(session, window, True, "the change to mark the form")

        session.key("ctrl+z")
        self.wait_title(session, window, False, "undo to come back to the form as opened")
        session.key("ctrl+shift+z")
        self.wait_title(session, window, True, "redo to bring the change back")
        session.key("ctrl+s")
        session.wait_for(lambda: "Caption = '%s'" % CHANGED in read(self.path), "Save to write the redone change")
        self.wait_title(session, window, False, "the saved form to be unmarked")

        # Undone past the save: the form as opened, written byte for byte.
        session.key("ctrl+z")
        self.wait_title(session, window, True, "undo past the save to mark the form")
        session.key("ctrl+s")
        session.wait_for(lambda: read(self.path) == FORM, "Save to write the form as it was opened")

    def test_keyboard_moves_resizes_and_deletes_the_selection(self):
        session, window = self.open_designer()
        placed = session.geometry(window)
        session.click(placed[0] + 100, placed[1] + 62)  # the header label, on the surface
        session.key("Right", "Right", "Right", "shift+Down", "ctrl+Right")
        self.wait_title(session, window, True, "the keys to change the form")
        session.key("ctrl+s")
        saved = session.wait_for(lambda: "Height = 31" in read(self.path) and read(self.path),
                                 "Save to write the moved and resized label")
        # Three pixels right, then on to the grid line at 8; one pixel taller.
        self.assertIn("    Left = 8\n    Top = 0\n    Width = 300\n    Height = 31\n", saved)

        session.key("Delete")
        self.wait_title(session, window, True, "Delete to change the form")
        session.key("ctrl+s")
        session.wait_for(lambda: "Title" not in read(self.path), "Save to write the form without the label")
        session.key("ctrl+z")
        self.wait_title(session, window, True, "undo to bring the label back")
        session.key("ctrl+s")
        session.wait_for(lambda: read(self.path) == saved, "Save to write the label back as it was")

    def test_insert_menu_places_a_component_where_the_form_is_clicked(self):
        session, window = self.open_designer()
        placed = session.geometry(window)
        # Insert lists TEdit, TKelHeadLabel, ...: the second entry.
        session.key("alt+i")
        session.key("Down", "Return")
        session.click(placed[0] + 60, placed[1] + 102)  # below the header label
        self.wait_title(session, window, True, "the placed label to change the form")
        session.key("ctrl+s")
        saved = session.wait_for(lambda: "KelHeadLabel1" in read(self.path) and read(self.path),
                                 "Save to write the placed label")
        self.assertIn("  object KelHeadLabel1: TKelHeadLabel\n", saved)
        self.assertIn("    Caption = 'KelHeadLabel1'\n", saved)
        self.assertLess(saved.index("object Title"), saved.index("object KelHeadLabel1"))

    def drag_and_save(self, session, window, start, by, expected, what):
        """Drags from start by (dx, dy) on the surface, saves, and checks that
        the saved form holds expected."""
        session.drag(start, (start[0] + by[0], start[1] + by[1]))
        self.wait_title(session, window, True, what + " to change the form")
        session.key("ctrl+s")
        saved = session.wait_for(lambda: expected in read(self.path) and read(self.path), "Save after " + what)
        self.assertIn(expected, saved)

    def label_point(self, session, window):
        """A point on the header label at (0, 0), 300 x 30."""
        placed = session.geometry(window)
        return (placed[0] + 100, placed[1] + 62)

    def test_mouse_drags_the_selection_and_its_handles_on_the_grid(self):
        session, window = self.open_designer()
        # 20 right and 40 down: the left edge snaps from 20 to 24, the top stays on 40.
        self.drag_and_save(session, window, self.label_point(session, window), (20, 40),
                           "    Left = 24\n    Top = 40\n    Width = 300\n    Height = 30\n", "the drag")

    def test_form_font_change_keeps_the_layout_when_reopened(self):
        session, window = self.open_designer()
        proc = session.procs[-1]
        self.edit_rows(session, window, "Sheet", [("Font.Height", "-16")])
        saved = read(self.path)
        self.assertIn("  Font.Height = -16\n", saved)
        # The text height follows the new font, so opening the form again
        # finds nothing to rescale.
        self.assertNotIn("  TextHeight = 13\n", saved)

        proc, window = self.restart(session, window, proc)
        self.edit_rows(session, window, "Sheet", [("Caption", "Reopened")])
        self.assertEqual(read(self.path), saved.replace("Caption = 'Sheet'", "Caption = 'Reopened'"))

    def restart(self, session, window, proc):
        """Closes the designer and starts it again on the same form: its new process and window."""
        session.close_by_keyboard(window, proc)
        proc = session.start([binary("designer/kelhead-designer"), self.path])
        window = session.window(self.title(), pid=proc.pid)
        session.wait_active(window)
        return proc, window

    def test_grid_size_is_remembered_between_runs(self):
        session, window = self.open_designer()
        settings = os.path.join(session.env["XDG_CONFIG_HOME"], "kelhead", "designer.ini")
        proc = session.procs[-1]
        session.key("alt+e")
        session.key("g")  # Grid Size...
        session.wait_active(session.window("Grid size", pid=proc.pid))
        session.key("ctrl+a")
        session.type("16")
        session.key("Return")
        session.wait_for(lambda: os.path.exists(settings) and "Size=16" in read(settings), "the grid size to be kept")

        proc, window = self.restart(session, window, proc)
        start = self.label_point(session, window)
        # 20 right and 30 down: on a grid of 16 the label goes to (16, 32); on the default 8, to (24, 32).
        self.drag_and_save(session, window, start, (20, 30), "    Left = 16\n    Top = 32\n", "the drag")

        # A kept value the designer does not offer is not taken.
        with open(settings, "w", encoding="utf-8") as f:
            f.write("[Grid]\nSize=500\n")
        proc, window = self.restart(session, window, proc)
        moved = (start[0] + 20, start[1] + 30)  # the same point of the label, now at (16, 32)
        self.drag_and_save(session, window, moved, (20, 30), "    Left = 40\n    Top = 64\n", "the second drag")

    def test_new_form_keeps_the_window_size(self):
        session = self.enterContext(XSession(window_manager=True))
        proc = session.start([binary("designer/kelhead-designer")])
        window = session.window("TMAINFORM (built-in layout) - kelhead-designer", pid=proc.pid)
        session.wait_active(window)
        before = session.geometry(window)
        session.key("ctrl+n")
        session.wait_for(lambda: window_name(session, window) == "Form1 (new form) - kelhead-designer",
                         "Ctrl+N to start a new form")
        # A size the designer asked for went to the window manager before the
        # dialog opened, and the window manager handles them in turn.
        session.key("ctrl+o")
        session.wait_active(session.window("Open form", pid=proc.pid))
        session.key("Escape")
        session.wait_active(window)
        self.assertEqual(session.geometry(window)[2:], before[2:])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Editing in kelhead-designer: an inspector edit is undone back to the bytes
the form was opened with, redone, saved, and undone again; the keyboard moves,
resizes and deletes the selected control on the design surface, and undo
brings a deleted control back; the mouse drags the selection on the grid, whose
size the designer remembers between runs; a class chosen from the Insert menu
is placed where the form is clicked, named as the naming rule says."""

import os
import unittest

from designer_app import DesignerTestCase, read, sheet, type_caption
from xsession import binary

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

    def test_mouse_drags_the_selection_and_its_handles_on_the_grid(self):
        session, window = self.open_designer()
        placed = session.geometry(window)
        start = (placed[0] + 100, placed[1] + 62)  # on the header label at (0, 0), 300 x 30
        # 20 right and 40 down: the left edge snaps from 20 to 24, the top stays on 40.
        session.drag(start, (start[0] + 20, start[1] + 40))
        self.wait_title(session, window, True, "the drag to change the form")
        session.key("ctrl+s")
        saved = session.wait_for(lambda: "Left = 24" in read(self.path) and read(self.path),
                                 "Save to write the dragged label")
        self.assertIn("    Left = 24\n    Top = 40\n    Width = 300\n    Height = 30\n", saved)

    def test_grid_size_is_remembered_between_runs(self):
        session, window = self.open_designer()
        settings = os.path.join(session.env["XDG_CONFIG_HOME"], "kelhead", "designer.ini")
        first = session.procs[-1]
        session.key("alt+e")
        session.key("g")  # Grid Size...
        dialog = session.window("Grid size", pid=first.pid)
        session.wait_active(dialog)
        session.key("ctrl+a")
        session.type("16")
        session.key("Return")
        session.wait_for(lambda: os.path.exists(settings) and "Size=16" in read(settings), "the grid size to be kept")
        session.close_by_keyboard(window, first)

        second = session.start([binary("designer/kelhead-designer"), self.path])
        window = session.window(self.title(), pid=second.pid)
        session.wait_active(window)
        placed = session.geometry(window)
        start = (placed[0] + 100, placed[1] + 62)  # on the header label at (0, 0), 300 x 30
        # 20 right and 30 down: on a grid of 16 the label goes to (16, 32); on the default 8, to (24, 32).
        session.drag(start, (start[0] + 20, start[1] + 30))
        self.wait_title(session, window, True, "the drag to change the form")
        session.key("ctrl+s")
        saved = session.wait_for(lambda: "Top = 32" in read(self.path) and read(self.path),
                                 "Save to write the dragged label")
        self.assertIn("    Left = 16\n    Top = 32\n", saved)

        # A kept value the designer does not offer is not taken.
        session.close_by_keyboard(window, second)
        with open(settings, "w", encoding="utf-8") as f:
            f.write("[Grid]\nSize=500\n")
        third = session.start([binary("designer/kelhead-designer"), self.path])
        window = session.window(self.title(), pid=third.pid)
        session.wait_active(window)
        moved = (start[0] + 20, start[1] + 30)  # the same point of the label, now at (16, 32)
        session.drag(moved, (moved[0] + 20, moved[1] + 30))  # to (40, 64) on the default 8
        self.wait_title(session, window, True, "the second drag to change the form")
        session.key("ctrl+s")
        saved = session.wait_for(lambda: "Top = 64" in read(self.path) and read(self.path),
                                 "Save to write the label dragged again")
        self.assertIn("    Left = 40\n    Top = 64\n", saved)


if __name__ == "__main__":
    unittest.main()

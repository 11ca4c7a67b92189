#!/usr/bin/env python3
"""Several components at once in kelhead-designer, with the mouse and keys a
person uses: Ctrl+C and Ctrl+V copy a panel through the system clipboard into
the same form (renamed, moved off the original) and into a second designer;
Shift+click and the Align menu line two panels up; a rubber band selects
both and Delete deletes them; Ctrl+N starts a new form, on which a panel is
dragged out from the Insert menu and saved under a new name."""

import os
import unittest

from designer_app import DesignerTestCase, dump, form_origin, read, sheet, window_name
from xsession import binary

# Two panels on a white form: A at (16, 40), B lower right.
FORM = sheet("""  object PanelA: TPanel
    Left = 16
    Top = 40
    Width = 100
    Height = 40
    Caption = 'A'
    TabOrder = 0
  end
  object PanelB: TPanel
    Left = 160
    Top = 88
    Width = 120
    Height = 50
    Caption = 'B'
    TabOrder = 1
  end
""", colour="clWhite", height=160)

OTHER = FORM.replace("Sheet", "Other").replace("PanelA", "Single").replace(
    FORM[FORM.index("  object PanelB"):FORM.rindex("end\n")], "")


def at(origin, x, y):
    """The screen point of form point (x, y) on a form whose origin is there."""
    return origin[0] + x, origin[1] + y


def block(saved, name):
    """The stored object named name, from its first line to its end."""
    start = saved.index("  object %s:" % name)
    return saved[start:saved.index("\n  end\n", start) + 7]


class DesignerSelection(DesignerTestCase):
    FORM = FORM

    def test_copy_pastes_a_renamed_copy_here_and_the_original_in_another_designer(self):
        other = os.path.join(self.dir, "other.txt")
        with open(other, "w", encoding="utf-8") as f:
            f.write(OTHER)
        session, window = self.open_designer()
        origin = form_origin(session, window)
        session.click(*at(origin, 60, 60))  # PanelA
        session.key("ctrl+c")
        # With a panel selected, a paste goes onto it: paste onto the form instead.
        session.click(*at(origin, 250, 20))
        session.key("ctrl+v")
        self.wait_title(session, window, True, "the paste to change the form")
        saved = self.save_form(session, window, self.path, "Save to write the pasted panel")
        # The copy takes the next free name of its class and sits 8 pixels down and right.
        self.assertEqual(block(saved, "Panel1"), block(FORM, "PanelA").replace("PanelA", "Panel1").replace(
            "Left = 16\n    Top = 40", "Left = 24\n    Top = 48").replace("TabOrder = 0", "TabOrder = 2"))
        self.assertEqual(block(saved, "PanelA"), block(FORM, "PanelA"))

        # The clipboard is the system's: a second designer pastes the same text.
        proc = session.start([binary("designer/kelhead-designer"), other])
        second = session.window(self.title(path=other), pid=proc.pid)
        session.wait_active(second)
        second_origin = form_origin(session, second)
        session.click(*at(second_origin, 250, 140))  # the empty form: paste onto it
        session.key("ctrl+v")
        self.wait_title(session, second, True, "the paste to change the other form", other)
        pasted = self.save_form(session, second, other, "Save to write the other form")
        self.assertIn("  object PanelA: TPanel\n", pasted)
        self.assertIn("    Caption = 'A'\n", block(pasted, "PanelA"))

    def test_shift_click_and_align_line_the_second_panel_up_with_the_first(self):
        session, window = self.open_designer()
        origin = form_origin(session, window)
        session.click(*at(origin, 60, 60))  # PanelA leads
        session.x("xdotool", "keydown", "shift")
        session.click(*at(origin, 220, 110))  # PanelB joins
        session.x("xdotool", "keyup", "shift")
        session.key("alt+a")
        session.key("Return")  # Left Edges, the first command
        self.wait_title(session, window, True, "the alignment to change the form")
        session.key("alt+a")
        session.key("Up", "Return")  # round to the last command, Same Height
        session.key("ctrl+s")
        saved = session.wait_for(lambda: "Height = 40\n    Caption = 'B'" in read(self.path) and read(self.path),
                                 "Save to write both commands")
        self.assertIn("    Left = 16\n    Top = 88\n    Width = 120\n    Height = 40\n", block(saved, "PanelB"))
        self.assertEqual(block(saved, "PanelA"), block(FORM, "PanelA"))

    def test_rubber_band_selects_both_panels_and_delete_deletes_them(self):
        session, window = self.open_designer()
        origin = form_origin(session, window)
        # From the empty top right corner down and left over a corner of each panel.
        session.drag(at(origin, 290, 8), at(origin, 100, 100))
        session.key("Delete")
        self.wait_title(session, window, True, "Delete to change the form")
        saved = self.save_form(session, window, self.path, "Save to write the form without the panels")
        self.assertNotIn("object Panel", saved)
        session.key("ctrl+z")
        self.wait_title(session, window, True, "undo to bring both back")
        session.key("ctrl+s")
        session.wait_for(lambda: read(self.path) == FORM, "Save to write both panels back")

    def test_escape_puts_a_dragged_panel_back(self):
        session, window = self.open_designer()
        origin = form_origin(session, window)
        start = at(origin, 60, 60)  # PanelA
        session.drag(start, (start[0] + 40, start[1] + 32), release=False)
        session.key("Escape")
        session.release()
        self.assertEqual(window_name(session, window), self.title())  # nothing to save
        open(self.path, "w").close()  # so that what Save writes shows
        session.key("ctrl+s")
        saved = session.wait_for(lambda: read(self.path), "Save to write the form")
        self.assertEqual(saved, FORM)  # the panel where it was

    def test_escape_gives_up_placing(self):
        session, window = self.open_designer()
        origin = form_origin(session, window)
        session.key("alt+i")
        session.key("Down", "Down", "Down", "Return")  # TPanel
        session.key("Escape")
        session.click(*at(origin, 250, 20))  # selects the form, places nothing
        self.assertEqual(window_name(session, window), self.title())
        open(self.path, "w").close()  # so that what Save writes shows
        session.key("ctrl+s")
        self.assertEqual(session.wait_for(lambda: read(self.path), "Save to write the form"), FORM)

    def test_new_form_takes_a_dragged_out_panel_and_saves_under_a_new_name(self):
        session, window = self.open_designer()
        origin = form_origin(session, window)  # the new form starts where this one does
        session.key("ctrl+n")
        session.wait_for(lambda: window_name(session, window) == "Form1 (new form) - kelhead-designer",
                         "Ctrl+N to start a new form")
        # Insert lists TEdit, TKelHeadLabel, TLabel, TPanel, ...: the fourth entry.
        session.key("alt+i")
        session.key("Down", "Down", "Down", "Return")
        # Dragged out from (21, 19) to (139, 75): on the grid, (24, 16) to (136, 72).
        session.drag(at(origin, 21, 19), at(origin, 139, 75))
        session.wait_for(lambda: window_name(session, window).startswith("*Form1"), "the panel to change the form")
        session.key("ctrl+s")
        new_path = os.path.join(self.dir, "built")
        session.wait_for(lambda: session.windows("Save form"), "the Save dialog")
        session.type(new_path)
        session.key("Return")
        saved = session.wait_for(lambda: os.path.exists(new_path + ".txt") and read(new_path + ".txt"),
                                 "Save As to write built.txt")
        self.assertTrue(saved.startswith("object Form1: TForm1\n"))
        self.assertIn("  object Panel1: TPanel\n    Left = 24\n    Top = 16\n    Width = 112\n    Height = 56\n",
                      saved)
        self.wait_title(session, window, False, "the saved form to carry its file's name", new_path + ".txt")


class DesignerEveryChange(DesignerTestCase):
    """One component through every kind of change, undone back to the bytes
    the form was opened with and redone to the same saved form."""

    FORM = FORM

    def bounds(self, name):
        saved = block(read(self.path), name)
        return [int(saved.split("    %s = " % key)[1].split("\n")[0]) for key in ("Left", "Top", "Width", "Height")]

    def test_place_drag_nudge_resize_rename_paste_delete_then_undo_and_redo_them_all(self):
        session, window = self.open_designer()
        origin = form_origin(session, window)
        changes = 0

        session.key("alt+i")
        session.key("Down", "Return")  # TKelHeadLabel
        session.click(*at(origin, 136, 8))
        changes += 1
        self.save_form(session, window)
        left, top, width, height = self.bounds("KelHeadLabel1")
        self.assertEqual((left, top), (136, 8))
        middle = (left + width // 2, top + height // 2)  # clear of the handles
        session.drag(at(origin, *middle), at(origin, middle[0] + 16, middle[1] + 24))  # 16 right, 24 down
        session.key("Right")
        changes += 2
        self.save_form(session, window)
        self.assertEqual(self.bounds("KelHeadLabel1"), [left + 17, top + 24, width, height])
        self.assertNotIn("AutoBounds", block(read(self.path), "KelHeadLabel1"))  # moved, it still sizes itself
        left, top = left + 17, top + 24
        # The bottom right handle, 16 right and 8 down: the edges go to the grid lines there.
        corner = (left + width - 2, top + height - 2)
        session.drag(at(origin, *corner), at(origin, corner[0] + 16, corner[1] + 8))
        changes += 1
        self.edit_rows(session, window, "KelHeadLabel1", [("Name", "Banner")])
        changes += 1
        self.save_form(session, window)
        def snap(v):
            return (v + 4) // 8 * 8  # to the nearest grid line
        self.assertEqual(self.bounds("Banner"), [left, top, snap(left + width + 16) - left, snap(top + height + 8) - top])
        # Resized by hand, it keeps that size: self-sizing went off with the resize.
        self.assertIn("    AutoBounds = False\n", block(read(self.path), "Banner"))

        session.key("ctrl+c")
        session.click(*at(origin, 290, 150))  # the form: paste onto it
        session.key("ctrl+v")
        self.wait_title(session, window, True, "the paste to change the form")
        self.assertIn("  object KelHeadLabel1: TKelHeadLabel\n", self.save_form(session, window))  # Banner is taken
        session.key("Delete")  # the pasted copy, selected
        changes += 2
        done = self.save_form(session, window)
        self.assertNotIn("KelHeadLabel1", done)
        self.assertIn("  object Banner: TKelHeadLabel\n", done)

        for _ in range(changes):
            session.key("ctrl+z")
        self.assertEqual(self.save_form(session, window), FORM)
        for _ in range(changes):
            session.key("ctrl+shift+z")
        self.assertEqual(self.save_form(session, window), done)
        # The saved file reads back: the designer lists the renamed label's rows from it.
        self.assertIn("Name = Banner\n", dump(self.path, "Banner"))


if __name__ == "__main__":
    unittest.main()

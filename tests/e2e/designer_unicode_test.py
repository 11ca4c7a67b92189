#!/usr/bin/env python3
"""Text typed into kelhead-designer's inspector in any script is saved exactly
as typed: a header label's caption in Latin with accents, Hebrew, CJK and an
emoji with a skin tone goes from the keyboard through the inspector into the
saved form, and reads back unchanged."""

import unittest

from designer_app import SheetTestCase, dump, read, top_level_rows
from xsession import XSession, binary

TYPED = "Grüße Header שלום 日本 👍🏽"
FORM = """object Sheet: TForm
  Left = 0
  Top = 0
  Caption = 'Sheet'
  ClientHeight = 120
  ClientWidth = 300
  object Title: TKelHeadLabel
    Left = 0
    Top = 0
    Width = 300
    Height = 30
    AutoBounds = False
    Caption = 'Title'
  end
end
"""


class DesignerUnicode(SheetTestCase):
    FORM = FORM

    def test_typed_caption_is_saved_as_typed(self):
        with XSession() as session:
            session.bind_keys(TYPED)
            proc = session.start([binary("designer/kelhead-designer"), self.path])
            window = session.window(self.path + " - kelhead-designer", pid=proc.pid)
            placed = session.geometry(window)
            # The inspector: the right two thirds of the window.
            inspector = (placed[0] + placed[2] // 2, placed[1] + 60, placed[2] // 2, placed[3] - 60)
            shown = session.settled_shot(inspector)
            # Select the header label (it fills the top of the form) and wait for its rows.
            session.click(placed[0] + 100, placed[1] + 62)
            session.wait_for(lambda: session.screenshot().crop(*inspector).data != shown.data,
                             "the inspector to show the header label")
            session.settled_shot(inspector)
            # Focus the first row, then walk down to Caption; the current row's field opens.
            session.click(placed[0] + placed[2] // 2 + 30, placed[1] + 91)
            for _ in range(top_level_rows(self.path).index("Caption")):
                session.key("Escape", "Down")
            session.key("ctrl+a")
            session.type(TYPED)
            session.key("Return")
            session.key("ctrl+s")
            try:
                saved = session.wait_for(lambda: "Caption = '%s'" % TYPED in read(self.path) and read(self.path),
                                         "the form to be saved with the typed caption")
            except Exception:
                print("the form as saved:\n" + read(self.path), flush=True)
                raise
            self.assertNotIn("?", saved)
            self.assertIn("    Caption = '%s'\n" % TYPED, saved)

        # Read back by the designer itself: the inspector shows what was typed.
        self.assertIn("Caption = %s\n" % TYPED, dump(self.path))


if __name__ == "__main__":
    unittest.main()

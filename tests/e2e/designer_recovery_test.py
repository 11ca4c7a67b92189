#!/usr/bin/env python3
"""Nothing is lost when kelhead-designer is killed: a caption typed into the
inspector reaches a recovery copy a few seconds later; after kill -9 the next
start for the same form asks whether to restore it, and answered yes, the
change is back as an unsaved change, which Save writes to the form. A clean
save and a clean exit leave no recovery copy behind."""

import glob
import os
import signal
import unittest

from designer_app import SheetTestCase, read, type_caption
from xsession import XSession, binary

CHANGED = "Recovered caption"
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


class DesignerRecovery(SheetTestCase):
    FORM = FORM

    def test_killed_designer_offers_its_changes_back(self):
        with XSession(window_manager=True) as session:
            copies = lambda: glob.glob(os.path.join(session.env["XDG_STATE_HOME"], "kelhead-designer",
                                                    "recovery", "*"))
            title = self.path + " - kelhead-designer"
            proc = session.start([binary("designer/kelhead-designer"), self.path])
            window = session.window(title, pid=proc.pid)
            session.wait_active(window)
            type_caption(session, window, self.path, CHANGED)
            session.window("*" + title, pid=proc.pid)

            copy = session.wait_for(lambda: [c for c in copies() if "Caption = '%s'" % CHANGED in read(c)],
                                    "the recovery copy to hold the change")
            self.assertEqual(len(copies()), 1, copies())
            proc.send_signal(signal.SIGKILL)
            proc.wait(5)
            self.assertEqual(read(self.path), FORM, "the form itself was written without Save")
            self.assertEqual(copies(), copy, "the recovery copy went with the killed designer")

            # The next start asks; Return takes the default answer, Yes.
            proc = session.start([binary("designer/kelhead-designer"), self.path])
            question = session.window("Restore unsaved changes", pid=proc.pid)
            session.wait_active(question)
            session.key("Return")
            window = session.window("*" + title, pid=proc.pid)
            session.wait_active(window)
            session.key("ctrl+s")
            saved = session.wait_for(lambda: "Caption = '%s'" % CHANGED in read(self.path) and read(self.path),
                                     "Save to write the restored change")
            self.assertIn("    Caption = '%s'\n" % CHANGED, saved)
            self.assertNotIn("Caption = 'Title'", saved)
            session.window(title, pid=proc.pid)
            session.wait_for(lambda: not copies(), "the save to remove the recovery copy")

            # A clean exit leaves none either.
            session.close_by_keyboard(window, proc)
            self.assertEqual(proc.returncode, 0)
            self.assertEqual(copies(), [])


if __name__ == "__main__":
    unittest.main()

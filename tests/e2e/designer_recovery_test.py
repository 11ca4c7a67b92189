#!/usr/bin/env python3
"""Nothing is lost when kelhead-designer is killed: a caption typed into the
inspector reaches a recovery copy; a second designer on
the same form meanwhile leaves that copy alone, its clean exit too; after
kill -9 the next start for the same form asks whether to restore it, and
answered yes, the change is back as an unsaved change, which Save writes to
the form. A clean save and a clean exit leave no recovery copy behind.
File > Open asks too, and answered no, the copy goes and the form is as
saved."""

import glob
import os
import signal
import unittest

from designer_app import SheetTestCase, open_through_menu, read, type_caption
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

    def copies(self, session):
        """What the designers left in the recovery folder, but the lock files
        they share (those stay)."""
        found = glob.glob(os.path.join(session.env["XDG_STATE_HOME"], "kelhead-designer", "recovery", "*"))
        return [f for f in found if not f.endswith(".lock")]

    def kill_with_change(self, session, second_designer=False):
        """A designer on the form with the caption changed, killed once its
        recovery copy holds the change (while it runs, a second designer on
        the same form starts and ends, when asked): the copy's path."""
        title = self.path + " - kelhead-designer"
        proc = session.start([binary("designer/kelhead-designer"), self.path])
        window = session.window(title, pid=proc.pid)
        session.wait_active(window)
        type_caption(session, window, self.path, CHANGED)
        session.window("*" + title, pid=proc.pid)

        # A finished copy, not the file it is written to before it takes its name.
        copy = session.wait_for(lambda: [c for c in self.copies(session)
                                         if c.endswith(".txt") and "Caption = '%s'" % CHANGED in read(c)],
                                "the recovery copy to hold the change")
        self.assertEqual(len(self.copies(session)), 1, self.copies(session))
        if second_designer:
            # The copy is the running designer's: not offered, and not removed.
            second = session.start([binary("designer/kelhead-designer"), self.path])
            second_window = session.window(title, pid=second.pid)
            self.assertEqual(session.windows("Restore unsaved changes", pid=second.pid), [])
            session.close_by_keyboard(second_window, second)
            self.assertEqual(second.returncode, 0)
            self.assertEqual(self.copies(session), copy, "the second designer's clean exit took the first's copy")
        proc.send_signal(signal.SIGKILL)
        proc.wait(5)
        self.assertEqual(read(self.path), FORM, "the form itself was written without Save")
        self.assertEqual(self.copies(session), copy, "the recovery copy went with the killed designer")
        return copy[0]

    def test_killed_designer_offers_its_changes_back(self):
        with XSession(window_manager=True) as session:
            copies = lambda: self.copies(session)
            title = self.path + " - kelhead-designer"
            self.kill_with_change(session, second_designer=True)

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


    def test_file_open_offers_the_copy_and_no_deletes_it(self):
        with XSession(window_manager=True) as session:
            copy = self.kill_with_change(session)
            # The built-in layout first, then the form through File > Open.
            proc = open_through_menu(session, self.path)
            question = session.window("Restore unsaved changes", pid=proc.pid)
            session.wait_active(question)
            self.assertTrue(os.path.exists(copy), "the copy went before the question was answered")
            session.key("alt+n")
            window = session.window(self.path + " - kelhead-designer", pid=proc.pid)
            session.wait_for(lambda: not self.copies(session), "No to delete the recovery copy")
            session.close_by_keyboard(window, proc)
            self.assertEqual(proc.returncode, 0)
            self.assertEqual(read(self.path), FORM)


if __name__ == "__main__":
    unittest.main()

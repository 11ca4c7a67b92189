#!/usr/bin/env python3
"""kelhead-designer opens an imperfect form: File > Open asks once per
problem (an unknown property, an object of an unknown class) whether to skip
it, and answered yes each time, shows the form; the command line's --lenient
skips them without asking, with a warning on stderr each, and without it the
form is refused as before."""

import os
import re
import unittest

from designer_app import SheetTestCase, open_through_menu
from xsession import XSession, binary

FORM = """object Sheet: TForm
  Caption = 'Sheet'
  Colour = clRed
  ClientHeight = 120
  ClientWidth = 300
  object Gauge: TGauge
    Progress = 50
  end
  object Title: TLabel
    Caption = 'Title'
  end
end
"""
WARNINGS = ["sheet.txt:3:3: warning: unknown property \"Colour\" of TForm (skipped)",
            "sheet.txt:6:3: warning: unknown class TGauge (skipped)"]


class DesignerLenient(SheetTestCase):
    FORM = FORM

    def test_open_asks_once_per_problem(self):
        with XSession(window_manager=True) as session:
            proc = open_through_menu(session, self.path)
            for answered in range(2):
                question = session.window("Problem in the form", pid=proc.pid)
                session.wait_active(question)
                session.key("alt+y")
                session.wait_for(lambda: str(question) not in session.windows("Problem in the form", pid=proc.pid),
                                 "question %d to close" % (answered + 1))
            session.window(self.path + " - kelhead-designer", pid=proc.pid)
            self.assertEqual(session.windows("Problem in the form", pid=proc.pid), [])
            self.assertEqual(session.windows("Cannot open form", pid=proc.pid), [])
            self.assertIsNone(proc.poll())

    def test_command_line_lenient_warns_and_strict_refuses(self):
        with XSession() as session:
            strict = session.start([binary("designer/kelhead-designer"), self.path])
            strict.output.wait(re.escape(self.path + ":3:3: unknown property \"Colour\" of TForm"), 0,
                               "the refusal")
            self.assertEqual(strict.wait(20), 1)

            lenient = session.start([binary("designer/kelhead-designer"), "--lenient", self.path])
            session.window(self.path + " - kelhead-designer", pid=lenient.pid)
            mark = 0
            for warning in WARNINGS:
                mark = lenient.output.wait(re.escape(os.path.join(self.dir, warning)), mark, warning)
            self.assertIsNone(lenient.poll())


if __name__ == "__main__":
    unittest.main()

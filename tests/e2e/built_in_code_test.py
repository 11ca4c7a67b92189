#!/usr/bin/env python3
"""The README's form built in code (tests/hosts/built_in_code.cpp): the program
holds the README's snippet word for word, its form shows, and closing the
window through the window manager ends Run and the program."""

import os
import re
import unittest

from xsession import XSession, binary

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def readme_snippet():
    """The code block that follows the README's "Built in code" paragraph."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    found = re.search(r"\*\*Built in code\*\*.*?```cpp\n(.*?)```", readme, re.S)
    if not found:
        raise AssertionError("README has no code block after **Built in code**")
    return found.group(1).splitlines()


def host_snippet():
    with open(os.path.join(ROOT, "tests", "hosts", "built_in_code.cpp"), encoding="utf-8") as f:
        source = f.read()
    found = re.search(r"// README begin\n(.*?)\n\s*// README end", source, re.S)
    return [line[2:] if line.startswith("  ") else line for line in found.group(1).splitlines()]


class BuiltInCode(unittest.TestCase):
    def test_program_is_the_readme_snippet(self):
        self.assertEqual(host_snippet(), readme_snippet())

    def test_form_shows_and_closing_it_ends_the_program(self):
        with XSession(window_manager=True) as session:
            proc = session.start([binary("tests/built-in-code")])
            window = session.window("Status window", pid=proc.pid)
            x, y, width, height = session.geometry(window)
            # The header label across the top is drawn: its gradient's bands
            # are many colours where the bare form would be one.
            session.wait_for(lambda: len(session.screenshot().crop(x, y, width, 20).pixels()) > 8,
                             "the header label to be drawn")
            self.assertEqual(session.close_by_keyboard(window, proc), 0)
            proc.output.wait(r"^Run returned$", 0, "Run to return")


if __name__ == "__main__":
    unittest.main()

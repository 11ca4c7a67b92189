#!/usr/bin/env python3
"""The demo driven with the keyboard: where typed text lands.

Text cannot be read from outside, so each step types a few wide letters and
counts the dark pixels in the two edit boxes: the box that took the text
gains many, the other none beyond its blinking caret.
"""

import unittest

from demo_app import demo, drawn

EDIT1 = (55, 53, 130, 21)
EDIT2 = (248, 53, 97, 21)
TEXT = "WW"
# Two W's in an 8-pt face darken about 48 pixels, the caret 11. Edit2 holds
# about eight W's before it scrolls, so each step types only two.
TYPED = 30
CARET = 20


def ink(shot, box):
    x, y, width, height = box
    inner = shot.crop(x + 2, y + 2, width - 4, height - 4)
    return sum(1 for yy in range(inner.height) for xx in range(inner.width) if sum(inner.pixel(xx, yy)) < 300)


class DemoKeyboard(unittest.TestCase):
    def test_typing_follows_focus_tab_and_alt_s(self):
        """Edit1 first; Tab to Edit2 and on back to Edit1; Alt+S (with or without Shift) to Edit1."""
        with demo(window_manager=True) as session:
            session.wait_active(session.form)

            def measure():
                # One picture of the drawn window, not a settled one: the
                # focused box's caret blinks, and on a busy machine two
                # pictures in a row may never fall into one phase of it. The
                # caret's ink is well under what the typed text adds.
                shot = session.wait_for(lambda: (lambda s: s if drawn(s) else None)(
                    session.screenshot().crop(*session.geometry(session.form))), "the window to be drawn")
                return ink(shot, EDIT1), ink(shot, EDIT2)

            before = measure()
            self.assertLess(max(before), CARET, "the edit boxes start empty")

            # Tab and Alt+S select the box's text (typing would replace it): End keeps it.
            steps = [((), 0), (("Tab", "End"), 1), (("alt+s", "End"), 0), (("Tab", "End"), 1),
                     (("shift+alt+s", "End"), 0), (("Tab", "Tab", "End"), 0)]
            previous = before
            for keys, focused in steps:
                with self.subTest(keys=keys):
                    if keys:
                        session.key(*keys)
                    session.type(TEXT)
                    other = 1 - focused
                    try:
                        now = session.wait_for(lambda: (lambda m: m if m[focused] - previous[focused] > TYPED else None)(
                            measure()), "the text to show")
                    except AssertionError:
                        self.fail("the text did not land in edit box %d: %s -> %s" % (focused + 1, previous, measure()))
                    self.assertLess(abs(now[other] - previous[other]), CARET, "text landed in the other box too")
                    previous = now
            self.assertIsNone(session.proc.poll())


if __name__ == "__main__":
    unittest.main()

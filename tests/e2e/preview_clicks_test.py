#!/usr/bin/env python3
"""kelhead-preview, clicks on header labels: which event each press raises.

forms/mouse_form.txt places its borderless form at (200, 150); every label
is 200 x 20 at x = 10. GlyphLabel has an 18-px glyph, StripLabel a 32 x 16
strip drawn as two 16-px cells, DisabledLabel is disabled; Margin is 5.
"""

import os
import unittest

from xsession import HERE, XSession, binary

FORM_LEFT, FORM_TOP = 200, 150
LABEL_TOP = {"GlyphLabel": 10, "StripLabel": 40, "DisabledLabel": 70, "MoveLabel": 100}


class PreviewClicks(unittest.TestCase):
    def setUp(self):
        self.session = self.enterContext(XSession())
        self.preview = self.session.start([binary("tools/kelhead-preview"), os.path.join(HERE, "forms", "mouse_form.txt")])
        self.events = self.preview.output
        self.session.window(pid=self.preview.pid)

    def click(self, label, x, y=10, repeat=1):
        """Clicks at (x, y) in the label's own coordinates."""
        self.session.click(FORM_LEFT + 10 + x, FORM_TOP + LABEL_TOP[label] + y, repeat=repeat)

    def expect(self, *lines):
        for line in lines:
            self.assertEqual(self.events.next(), line)

    def test_glyph_bounds_include_both_ends_whatever_y(self):
        for x, y, event in [(4, 10, "OnClick"), (5, 10, "OnGlyphClick"), (23, 10, "OnGlyphClick"),
                            (24, 10, "OnClick"), (5, 0, "OnGlyphClick"), (23, 19, "OnGlyphClick"),
                            (100, 10, "OnClick")]:
            with self.subTest(x=x, y=y):
                self.click("GlyphLabel", x, y)
                self.expect("GlyphLabel." + event)

    def test_whole_strip_width_counts_as_glyph(self):
        # The strip is drawn 16 px wide, yet the glyph test uses all 32 px.
        for x, event in [(4, "OnClick"), (22, "OnGlyphClick"), (37, "OnGlyphClick"), (38, "OnClick")]:
            with self.subTest(x=x):
                self.click("StripLabel", x)
                self.expect("StripLabel." + event)

    def test_double_click_raises_press_event_then_double_click_event(self):
        self.click("GlyphLabel", 10, repeat=2)
        self.expect("GlyphLabel.OnGlyphClick", "GlyphLabel.OnGlyphDblClick")
        self.click("GlyphLabel", 120, repeat=2)
        self.expect("GlyphLabel.OnClick", "GlyphLabel.OnDblClick")

    def test_disabled_label_raises_nothing(self):
        self.click("DisabledLabel", 10)
        self.click("DisabledLabel", 100, repeat=2)
        # A click elsewhere marks the spot: its event must be the first line.
        self.click("GlyphLabel", 100)
        self.expect("GlyphLabel.OnClick")


if __name__ == "__main__":
    unittest.main()

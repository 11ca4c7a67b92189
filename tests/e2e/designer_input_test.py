#!/usr/bin/env python3
"""kelhead-designer keeps the designed controls' run-time behaviour switched off:
on the demo's layout a click only selects, and what would follow at run time
(the status bar's menu on a right click, typing into the proxy field, the title
bar dragging the window, the bulb's double click ending the program) does not
happen. Each action is done on the control just selected; then the section
header is selected again, which shows that the designer has handled the
action (a menu still open would take that click instead), and the design
surface must look exactly as it did with the section header selected before."""

import unittest

from xsession import XSession, binary

TITLE = "TMAINFORM (built-in layout) - kelhead-designer"
# The demo's layout as the surface shows it, relative to the title bar's
# top-left corner (the form's client area starts one pixel further up and left).
STATUS_BAR = (60, 138)
PROXY_FIELD = (100, 61)
BULB = (13, 9)        # the glyph covers the label's x = 5..23
TITLE_CAPTION = (150, 9)
SECTION_HEADER = (150, 37)  # selected in between, to show the designer has caught up


def title_bar_corner(shot):
    """Top-left of the navy gradient's first pixel: the title bar's inside;
    None while it is not drawn."""
    for y in range(shot.height):
        for x in range(shot.width - 50):
            # The gradient starts navy and brightens; a selection handle is 5 pixels wide.
            if shot.pixel(x, y) == (0, 0, 128) and shot.pixel(x + 50, y)[2] > 128:
                return x, y
    return None


def changed(session, region, before, what):
    """The region once it differs from before and has settled."""
    session.wait_for(lambda: session.screenshot().crop(*region).data != before.data, what)
    return session.settled_shot(region)


class DesignerInput(unittest.TestCase):
    def test_designed_controls_only_get_selected(self):
        with XSession() as session:
            proc = session.start([binary("designer/kelhead-designer")])
            window = session.window(TITLE, pid=proc.pid)
            placed = session.geometry(window)
            # The design surface: the left part of the window, beside the inspector.
            surface = (placed[0], placed[1], placed[2] // 3, placed[3])
            inspector = (placed[0] + surface[2], placed[1], placed[2] - surface[2], placed[3])
            left, top = session.wait_for(lambda: title_bar_corner(session.screenshot().crop(*placed)),
                                         "the title bar to be drawn")
            at = lambda point: (placed[0] + left + point[0], placed[1] + top + point[1])
            rows = [session.settled_shot(inspector)]

            def select(point, what):
                """Selects the control at point, one other than the one selected."""
                session.click(*at(point))
                rows[0] = changed(session, inspector, rows[0], "the inspector to show " + what)

            select(SECTION_HEADER, "the section header")
            reference = session.settled_shot(surface)

            def unchanged_by(select_point, action, what):
                select(select_point, "the control to act on")
                action()
                select(SECTION_HEADER, "the section header after the action (%s?)" % what)
                session.wait_for(lambda: session.screenshot().crop(*surface).data == reference.data,
                                 "the design surface to look as before: " + what)

            unchanged_by(STATUS_BAR, lambda: session.click(*at(STATUS_BAR), button=3), "a menu opened")
            unchanged_by(PROXY_FIELD, lambda: session.type("proxy.example"), "the proxy field took the typing")
            caption = at(TITLE_CAPTION)
            unchanged_by(TITLE_CAPTION, lambda: session.drag(caption, (caption[0] + 60, caption[1] + 40)),
                         "the title bar moved")
            unchanged_by(BULB, lambda: session.click(*at(BULB), repeat=2), "the bulb's double click changed the form")

            self.assertIsNone(proc.poll(), "the designer ended")
            self.assertEqual(session.geometry(window), placed)
            self.assertEqual(session.windows(pid=proc.pid), [str(window)])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Saves a picture of the running demo window: demo_screenshot.py OUT.png"""

import sys

from demo_app import demo, window_shot

if len(sys.argv) != 2:
    sys.exit("usage: demo_screenshot.py OUT.png")
with demo() as session:
    window_shot(session).save_png(sys.argv[1])

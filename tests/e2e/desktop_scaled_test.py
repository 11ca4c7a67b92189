#!/usr/bin/env python3
"""The demo's dragging cases (desktop_cases.py) on X11 at a device pixel ratio of 2."""

from desktop_cases import main

if __name__ == "__main__":
    main("x11@2")

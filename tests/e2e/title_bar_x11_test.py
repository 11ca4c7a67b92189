#!/usr/bin/env python3
"""The title bar cases (title_bar_cases.py) in a session of kind "x11"."""

from title_bar_cases import main

if __name__ == "__main__":
    main("x11")

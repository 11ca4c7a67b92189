#!/usr/bin/env python3
"""The title bar cases (title_bar_cases.py) in a session of kind "weston"."""

from title_bar_cases import main

if __name__ == "__main__":
    main("weston")

#!/usr/bin/env python3
"""The demo's desktop cases (desktop_cases.py) in a session of kind "kwin"."""

from desktop_cases import main

if __name__ == "__main__":
    main("kwin")

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Runs /usr/bin/orca with its debug file written line by line.

Orca opens its --debug-file block-buffered, so what it has spoken reaches the
file only in large pieces, late. This wrapper hands Orca that one file opened
line-buffered and leaves every other open() as it is.
    orca_line_buffered.py DEBUG-FILE [ORCA OPTIONS...]
"""

import builtins
import os
import runpy
import sys

debug_file = os.path.abspath(sys.argv[1])
plain_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
        kwargs.pop("buffering", None)
        return plain_open(file, mode, 1, *args[1:], **kwargs)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["/usr/bin/orca", "--debug-file", debug_file] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")

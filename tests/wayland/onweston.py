#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a test program on Qt's Wayland platform, on a headless weston of its own.

    onweston.py PROGRAM [ARGUMENT…]

With TAVRIN_SCREENSHOTS naming a folder, weston lets weston-screenshooter take pictures
of its screen, and the program may save them there.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
import weston  # noqa: E402  (beside this script)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    shots = bool(os.environ.get('TAVRIN_SCREENSHOTS'))
    with weston.headless(debug=shots) as compositor:
        env = dict(compositor.env, QT_QPA_PLATFORM='wayland')
        status = subprocess.run(sys.argv[1:], env=env, timeout=120).returncode
        if status != 0:
            compositor.print_log()
    sys.exit(status)


if __name__ == '__main__':
    main()

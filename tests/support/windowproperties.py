#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what a window tells the window manager about itself, one "key=value" a line.

    windowproperties.py WINDOW-ID

type: the _NET_WM_WINDOW_TYPE atoms, in order; transient_for: the WM_TRANSIENT_FOR window
or 0; min_size and max_size: WxH from WM_NORMAL_HINTS, or none; mwm_functions and
mwm_decorations: the Motif hints' fields, or none; state: the _NET_WM_STATE atoms.
Reads the display from DISPLAY.
"""

import sys

from Xlib import Xatom, display


def main():
    connection = display.Display()
    window = connection.create_resource_object("window", int(sys.argv[1], 0))

    def atoms(name):
        value = window.get_full_property(connection.intern_atom(name), Xatom.ATOM)
        return [connection.get_atom_name(atom) for atom in value.value] if value else []

    print("type=" + ",".join(atoms("_NET_WM_WINDOW_TYPE")))
    print("state=" + ",".join(atoms("_NET_WM_STATE")))
    transient = window.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW)
    print("transient_for=%d" % (transient.value[0] if transient else 0))
    hints = window.get_wm_normal_hints()
    print("min_size=%dx%d" % (hints.min_width, hints.min_height) if hints else "min_size=none")
    print("max_size=%dx%d" % (hints.max_width, hints.max_height) if hints else "max_size=none")
    motif = connection.intern_atom("_MOTIF_WM_HINTS")
    mwm = window.get_full_property(motif, motif)
    print("mwm_functions=%d" % mwm.value[1] if mwm else "mwm_functions=none")
    print("mwm_decorations=%d" % mwm.value[2] if mwm else "mwm_decorations=none")
    return 0


if __name__ == "__main__":
    sys.exit(main())

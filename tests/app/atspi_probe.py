#!/usr/bin/env python3
# Reads a window of a running application as a screen reader meets it, through AT-SPI: prints one
# line per control ("role<TAB>name"), then presses the control named on the command line.
# usage: atspi_probe.py WINDOW_NAME [CONTROL_TO_PRESS]
import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
}


def find_window(name, deadline):
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == name:
                    return window
        time.sleep(0.2)
    return None


def controls(node, found):
    try:
        role = node.getRole()
    except Exception:
        return
    if role in CONTROL_ROLES and node.getState().contains(pyatspi.STATE_SHOWING):
        found.append(node)
    for child in node:
        if child is not None:
            controls(child, found)


def main():
    window = find_window(sys.argv[1], time.monotonic() + 60)
    if window is None:
        print("no window", file=sys.stderr)
        return 2
    found = []
    controls(window, found)
    for control in found:
        print("%s\t%s" % (control.getRoleName(), control.name))
    if len(sys.argv) > 2:
        for control in found:
            if control.name == sys.argv[2]:
                control.queryAction().doAction(0)
                print("pressed\t%s" % control.name)
                break
    sys.stdout.flush()
    return 0


sys.exit(main())

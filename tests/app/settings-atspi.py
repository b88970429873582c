#!/usr/bin/env python3
# Meets the settings window as a screen reader does, over AT-SPI: finds the window of the running
# application, prints every control's role and name ("role|name") and every text shown
# ("label|text"), then presses the control whose name is the first argument and prints "pressed".
import sys
import time

import pyatspi

CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_SPIN_BUTTON,
}


def walk(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        if node.getRole() in CONTROLS or (node.getRole() == pyatspi.ROLE_LABEL and node.name):
            found.append(node)
        for child in node:
            walk(child, found, depth + 1)
    except Exception:
        pass


def settings_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == "Quorvelle Settings":
                return window
    return None


window = None
# The application registers with the screen readers' bus shortly after it starts.
for attempt in range(100):
    window = settings_window()
    if window is not None:
        break
    time.sleep(0.1)
if window is None:
    desktop = pyatspi.Registry.getDesktop(0)
    print("no settings window among: %s" % [(app.name, [w.name for w in app]) for app in desktop if app is not None])
    sys.exit(1)
controls = []
walk(window, controls)
for control in controls:
    print("%s|%s" % (control.getRoleName(), control.name))
for control in controls:
    if control.name == sys.argv[1]:
        action = control.queryAction()
        action.doAction(0)
        print("pressed")
        break
sys.stdout.flush()

#!/usr/bin/python3
# Follows the keyboard focus of the running Quorvelle application as a screen reader does, through
# AT-SPI focus events: a pop-up panel is not among the application's windows in the accessible
# tree, so its controls are reached from the focused object. Prints "listening" once the events
# are subscribed; then, after each focus change, one line per named control of the focused
# window ("name<TAB>x y width height" in screen coordinates) and a line "--"; each line read on
# standard input reads that window again (its controls can change after the focus moved). Runs
# until killed.
import sys

import pyatspi
from gi.repository import GLib

last_window = None


def walk(node, depth, out):
    if node is None or depth > 60:
        return
    try:
        if node.name and node.getState().contains(pyatspi.STATE_SHOWING):
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            out.append("%s\t%d %d %d %d" % (node.name, box.x, box.y, box.width, box.height))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out)
    except Exception:
        pass


def report():
    out = []
    walk(last_window, 0, out)
    print("\n".join(out + ["--"]))
    sys.stdout.flush()


def focused(event):
    global last_window
    if not event.detail1:
        return
    try:
        node = event.source
        if "quorvelle" not in (node.getApplication().name or "").lower():
            return
        while node.parent is not None and node.parent.getRole() != pyatspi.ROLE_APPLICATION:
            node = node.parent
        last_window = node
        report()
    except Exception:
        pass


def asked(source, condition):
    if not sys.stdin.readline():
        return False
    report()
    return True


pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
# As screen readers do: the application sends name changes only while someone listens for them,
# and without them the names read are the ones cached when first read.
pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")
GLib.io_add_watch(sys.stdin, GLib.IO_IN, asked)
print("listening")
sys.stdout.flush()
pyatspi.Registry.start()

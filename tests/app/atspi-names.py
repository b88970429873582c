#!/usr/bin/python3
# Prints the accessible name of every object of the running Quorvelle application, one a line,
# as a screen reader meets them through AT-SPI; with --extents, each followed by a tab and its
# screen rectangle (x y width height); with --press NAME, runs the first action of the first
# object of that name, as a screen reader's user would; with --text NAME, prints the text of every
# object of that name that holds text. Exits 1 when the application (or the object to press) is
# not found.
import sys

import pyatspi


def press(node, depth, name):
    if node is None or depth > 60:
        return False
    try:
        if node.name == name:
            action = node.queryAction()
            if action.nActions > 0:
                action.doAction(0)
                return True
        for i in range(node.childCount):
            if press(node.getChildAtIndex(i), depth + 1, name):
                return True
    except Exception:
        pass
    return False


def texts(node, depth, name, out):
    if node is None or depth > 60:
        return
    try:
        if node.name == name:
            try:
                text = node.queryText()
                out.append(text.getText(0, -1))
            except NotImplementedError:
                pass
        for i in range(node.childCount):
            texts(node.getChildAtIndex(i), depth + 1, name, out)
    except Exception:
        pass


def walk(node, depth, out):
    if node is None or depth > 60:
        return
    try:
        if node.name:
            line = node.name
            if extents:
                try:
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    line += "\t%d %d %d %d" % (box.x, box.y, box.width, box.height)
                except Exception:
                    line += "\t-"
            out.append(line)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out)
    except Exception:
        pass


extents = "--extents" in sys.argv[1:]
pressed = sys.argv[sys.argv.index("--press") + 1] if "--press" in sys.argv[1:] else None
texted = sys.argv[sys.argv.index("--text") + 1] if "--text" in sys.argv[1:] else None
names = []
found = False
for app in pyatspi.Registry.getDesktop(0):
    try:
        if app is not None and "quorvelle" in (app.name or "").lower():
            if pressed is not None:
                found = found or press(app, 0, pressed)
            elif texted is not None:
                found = True
                texts(app, 0, texted, names)
            else:
                found = True
                walk(app, 0, names)
    except Exception:
        pass
print("\n".join(names))
sys.exit(0 if found else 1)

#!/usr/bin/python3
# atspi-probe PID [NAME]
# Meets the application of PID as a screen reader does, through AT-SPI: prints "role<TAB>name" for
# every accessible object of its showing windows, then, when NAME is given, runs the first action
# of the first object of that name. Exit 3 when the application never appears on the bus.
import sys
import time

import pyatspi

pid = int(sys.argv[1])
press = sys.argv[2] if len(sys.argv) > 2 else None


def application():
    # The application registers with the accessibility bus shortly after it shows its first
    # window: ask again for a bounded while.
    for _ in range(100):
        try:
            desktop = pyatspi.Registry.getDesktop(0)
        except Exception:
            # The accessibility bus itself may still be starting.
            time.sleep(0.1)
            continue
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                continue
        time.sleep(0.1)
    return None


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for index in range(node.childCount):
        yield from walk(node.getChildAtIndex(index), depth + 1)


app = application()
if app is None:
    sys.exit(3)
pressed = False
for node in walk(app):
    print(f"{node.getRoleName()}\t{node.name}", flush=True)
    if press and not pressed and node.name == press:
        node.queryAction().doAction(0)
        pressed = True
sys.exit(0 if press is None or pressed else 4)

#!/usr/bin/python3
# A real GTK 3 client that puts the text given as its argument on CLIPBOARD and PRIMARY (GTK
# offers text/plain with CRLF line ends beside UTF8_STRING), prints "ready" (with --window, after
# a window of its own is mapped, followed by that window's id), and serves until stdin closes.
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401

text = sys.argv[1]
for selection in (Gdk.SELECTION_CLIPBOARD, Gdk.SELECTION_PRIMARY):
    Gtk.Clipboard.get(selection).set_text(text, -1)


def stdin_closed(*_):
    Gtk.main_quit()
    return False


def mapped(window, *_):
    print("ready", window.get_window().get_xid(), flush=True)
    return False


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, stdin_closed)
if "--window" in sys.argv:
    window = Gtk.Window(title="GTK 3 owner")
    window.set_default_size(300, 80)
    window.connect("map-event", mapped)
    window.show_all()
else:
    GLib.idle_add(lambda: print("ready", flush=True) and False)
Gtk.main()

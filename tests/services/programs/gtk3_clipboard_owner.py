#!/usr/bin/python3
# A real GTK 3 client that puts the text given as its argument on CLIPBOARD and PRIMARY (GTK
# offers text/plain with CRLF line ends beside UTF8_STRING), prints "ready", and serves until
# stdin closes.
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

text = sys.argv[1]
for selection in (Gdk.SELECTION_CLIPBOARD, Gdk.SELECTION_PRIMARY):
    Gtk.Clipboard.get(selection).set_text(text, -1)


def stdin_closed(*_):
    Gtk.main_quit()
    return False


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, stdin_closed)
GLib.idle_add(lambda: print("ready", flush=True) and False)
Gtk.main()

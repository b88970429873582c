#pragma once

#include "kit/Clock.h"
#include "platform/x11/X11ClickThrough.h"
#include "platform/x11/X11ClipboardPort.h"
#include "platform/x11/X11DesktopTrust.h"
#include "platform/x11/X11FrontWindowProvider.h"
#include "platform/x11/X11HotkeyGrabber.h"
#include "platform/x11/X11InputActivity.h"
#include "platform/x11/X11KeystrokeSink.h"
#include "platform/x11/X11SelectionSource.h"
#include "platform/x11/X11TaskbarPresence.h"

// Every live X11 facility, built once by the application after QApplication exists. Without an
// X11 display each one degrades to "nothing there" (no front window, no grabs, not trusted).
struct X11Desktop
{
    X11ClipboardPort clipboard {QClipboard::Clipboard};
    X11ClipboardPort primary {QClipboard::Selection};
    X11KeystrokeSink keystrokes;
    X11FrontWindowProvider windows;
    X11SelectionSource selection;
    X11InputActivity input {Clock::system()};
    X11DesktopTrust trust;
    X11HotkeyGrabber hotkeys;
    X11ClickThrough clickThrough;
    X11TaskbarPresence taskbar;
};

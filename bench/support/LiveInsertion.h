#pragma once

#include "platform/x11/X11ClipboardPort.h"
#include "platform/x11/X11DesktopTrust.h"
#include "platform/x11/X11FrontWindowProvider.h"
#include "platform/x11/X11KeystrokeSink.h"
#include "services/PasteboardBorrower.h"
#include "services/SnippetInsertionService.h"

// The insertion service over the live X11 parts, with default settings. The service is the last
// member: it uses the parts before it, so it is built after them and destroyed before them.
struct LiveInsertion
{
    LiveInsertion();
    LiveInsertion(const LiveInsertion &) = delete;
    LiveInsertion &operator=(const LiveInsertion &) = delete;

    X11ClipboardPort clipboard {QClipboard::Clipboard};
    X11ClipboardPort primary {QClipboard::Selection};
    PasteboardBorrower borrower {clipboard};
    PasteboardBorrower primaryBorrower {primary};
    X11KeystrokeSink sink;
    X11FrontWindowProvider windows;
    X11DesktopTrust trust;
    SnippetInsertionService service;
};

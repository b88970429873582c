#pragma once

#include "platform/ClipboardPort.h"

#include <QList>

#include <optional>

// Everything that was on a clipboard, read at once, to be written back byte for byte.
struct PasteboardSnapshot
{
    using Representation = ClipboardFormat;
    struct Item
    {
        QList<Representation> representations;
        friend bool operator==(const Item &, const Item &) = default;
    };

    // An X selection holds one item at most: none when nobody owned the clipboard.
    QList<Item> items;
    int unreadableRepresentationCount = 0;

    static PasteboardSnapshot capture(ClipboardPort &pasteboard);
    // Writes the snapshot back if the change count is still `expectedChangeCount`.
    bool restore(ClipboardPort &pasteboard, qint64 expectedChangeCount) const;
    // The first item's plain text, decoded as UTF-8; none when absent or not valid UTF-8.
    std::optional<QString> plainText() const;

    friend bool operator==(const PasteboardSnapshot &, const PasteboardSnapshot &) = default;
};

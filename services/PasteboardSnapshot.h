#pragma once

#include "platform/ClipboardPort.h"

#include <QList>

#include <functional>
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

    // A hung owner must not freeze us: past this the clipboard counts as one that could not be read.
    static constexpr std::chrono::milliseconds readTimeout {1000};

    // Reads everything on the clipboard; `done` gets the snapshot later, or none when the owner did
    // not answer in time (then nothing may be written back: that would empty the user's clipboard).
    static void capture(ClipboardPort &pasteboard, std::function<void(std::optional<PasteboardSnapshot>)> done);
    // Writes the snapshot back if the change count is still `expectedChangeCount`.
    bool restore(ClipboardPort &pasteboard, qint64 expectedChangeCount) const;
    // The first item's plain text, decoded as UTF-8; none when absent or not valid UTF-8.
    std::optional<QString> plainText() const;

    friend bool operator==(const PasteboardSnapshot &, const PasteboardSnapshot &) = default;
};

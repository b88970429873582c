/*
 * Copies the clipboard's formats into a snapshot and can write them back while the change count
 * still matches. A clipboard without an owner gives a snapshot with no items, and restoring that
 * one clears the clipboard; a read that timed out gives no snapshot at all. capture() stores at
 * most one item, so the other methods look only at the first.
 */
#include "services/PasteboardSnapshot.h"

#include "kit/Logging.h"

#include <QStringDecoder>

void PasteboardSnapshot::capture(ClipboardPort &pasteboard, std::function<void(std::optional<PasteboardSnapshot>)> done)
{
    pasteboard.read(readTimeout, [done](const std::optional<ClipboardContents> &contents) {
        if (!contents) {
            qCInfo(lcPasteboard, "The clipboard's owner did not answer in time. It will not be restored.");
            return done(std::nullopt);
        }
        PasteboardSnapshot snapshot;
        if (contents->hasOwner)
            snapshot.items.append(Item {contents->formats});
        snapshot.unreadableRepresentationCount = contents->unreadableCount;
        if (contents->unreadableCount >= 1)
            qCInfo(lcPasteboard, "Could not read %d clipboard representation(s). A restore will leave them out.",
                contents->unreadableCount);
        done(snapshot);
    });
}

bool PasteboardSnapshot::restore(ClipboardPort &pasteboard, qint64 expectedChangeCount) const
{
    // Another count means that something has written since, and those newer contents stay.
    if (pasteboard.changeCount() != expectedChangeCount)
        return false;
    if (items.isEmpty()) {
        pasteboard.clear();
        return true;
    }
    if (!pasteboard.write(items.first().representations)) {
        qCWarning(lcPasteboard, "The clipboard refused the restored contents.");
        // After a refused write the clipboard is left empty, whereas the false returned above
        // leaves it untouched.
        pasteboard.clear();
        return false;
    }
    return true;
}

std::optional<QString> PasteboardSnapshot::plainText() const
{
    if (items.isEmpty())
        return std::nullopt;
    for (const Representation &representation : items.first().representations) {
        if (representation.type != ClipboardPort::plainTextType)
            continue;
        // Stateless makes a sequence cut off at the end count as an error instead of being kept
        // for a next call. Invalid UTF-8 thus yields none, not text with replacement characters.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(representation.data);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    return std::nullopt;
}

#pragma once

#include "services/PasteboardSnapshot.h"

#include <functional>
#include <optional>

class ClipboardPort;

// Lends the user's clipboard to our own writes and gives their contents back afterwards. Tokens
// and the clipboard's change count decide everything: only the latest borrow may restore, and
// only while the clipboard still holds our own write, so a user who copied meanwhile keeps it.
class PasteboardBorrower
{
public:
    struct Restoration
    {
        qint64 before = 0;
        qint64 after = 0;
    };

    explicit PasteboardBorrower(ClipboardPort &pasteboard)
        : m_pasteboard(pasteboard)
    {
    }

    ClipboardPort &pasteboard() const { return m_pasteboard; }
    // The user's plain text, from the saved copy while our write is on the clipboard; delivered
    // later, none when there is no text or its owner did not answer in time.
    void currentText(std::function<void(std::optional<QString>)> done) const;
    // Saves the user's contents unless our own write is still on the clipboard, then hands out a
    // new token. When they could not be read in time the borrow goes on and restores nothing.
    void borrow(std::function<void(qint64 token)> done);
    // Records the clipboard's change count now as our own write, if `token` is still the latest.
    void recordOwnWrite(qint64 token);
    bool restore(qint64 token);

    qint64 latestBorrow() const { return m_latestBorrow; }
    std::optional<qint64> ownedChangeCount() const { return m_ownedChangeCount; }
    const std::optional<PasteboardSnapshot> &original() const { return m_original; }
    std::optional<Restoration> lastRestoration() const { return m_lastRestoration; }

private:
    bool holdsOwnWrite() const;

    ClipboardPort &m_pasteboard;
    std::optional<PasteboardSnapshot> m_original;
    std::optional<qint64> m_ownedChangeCount;
    qint64 m_latestBorrow = 0;
    std::optional<Restoration> m_lastRestoration;
};

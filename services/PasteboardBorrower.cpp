#include "services/PasteboardBorrower.h"

#include "platform/ClipboardPort.h"

bool PasteboardBorrower::holdsOwnWrite() const
{
    return m_ownedChangeCount && *m_ownedChangeCount == m_pasteboard.changeCount();
}

void PasteboardBorrower::currentText(std::function<void(std::optional<QString>)> done) const
{
    if (holdsOwnWrite())
        return done(m_original ? m_original->plainText() : std::nullopt);
    m_pasteboard.readText(PasteboardSnapshot::readTimeout, std::move(done));
}

void PasteboardBorrower::borrow(std::function<void(qint64 token)> done)
{
    // While our own write is still on the clipboard it does not hold the user's contents: keep
    // the first snapshot, the user's, for the restore.
    if (holdsOwnWrite())
        return done(++m_latestBorrow);
    PasteboardSnapshot::capture(m_pasteboard, [this, done](std::optional<PasteboardSnapshot> snapshot) {
        // A borrow that wrote while this one read keeps its snapshot, the user's.
        if (!holdsOwnWrite()) {
            m_original = std::move(snapshot);
            m_ownedChangeCount.reset();
        }
        done(++m_latestBorrow);
    });
}

void PasteboardBorrower::recordOwnWrite(qint64 token)
{
    // Once the borrow has ended nothing is owned: a later write is not ours to replace.
    if (token == m_latestBorrow && m_original)
        m_ownedChangeCount = m_pasteboard.changeCount();
}

bool PasteboardBorrower::restore(qint64 token)
{
    if (token != m_latestBorrow)
        return false;
    bool restored = false;
    if (m_original && m_ownedChangeCount) {
        const qint64 before = *m_ownedChangeCount;
        if (m_original->restore(m_pasteboard, before)) {
            m_lastRestoration = Restoration {before, m_pasteboard.changeCount()};
            restored = true;
        }
    }
    m_original.reset();
    m_ownedChangeCount.reset();
    return restored;
}

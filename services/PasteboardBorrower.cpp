#include "services/PasteboardBorrower.h"

#include "platform/ClipboardPort.h"

std::optional<QString> PasteboardBorrower::currentText() const
{
    if (m_ownedChangeCount && *m_ownedChangeCount == m_pasteboard.changeCount())
        return m_original ? m_original->plainText() : std::nullopt;
    return m_pasteboard.text();
}

qint64 PasteboardBorrower::borrow()
{
    // While our own write is still on the clipboard it does not hold the user's contents: keep
    // the first snapshot, the user's, for the restore.
    if (!m_ownedChangeCount || *m_ownedChangeCount != m_pasteboard.changeCount()) {
        m_original = PasteboardSnapshot::capture(m_pasteboard);
        m_ownedChangeCount.reset();
    }
    return ++m_latestBorrow;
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

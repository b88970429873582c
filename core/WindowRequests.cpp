/*
 * Setters store a request and then signal it, so a slot reads the new value and may clear it at
 * once without the setter overwriting that.
 */
#include "core/WindowRequests.h"

WindowRequests::WindowRequests(QObject *parent)
    : QObject(parent)
{
}

void WindowRequests::setPendingNewSnippet(bool pending)
{
    if (m_pendingNewSnippet == pending)
        return;
    m_pendingNewSnippet = pending;
    emit pendingNewSnippetChanged();
}

void WindowRequests::setOnboardingRequested(bool requested)
{
    if (m_isOnboardingRequested == requested)
        return;
    m_isOnboardingRequested = requested;
    emit isOnboardingRequestedChanged();
}

// Clearing the draft signals as well, so a slot has to check whether a draft is there.
void WindowRequests::setPendingScratchpadSnippet(std::optional<ScratchpadSnippetDraft> draft)
{
    m_pendingScratchpadSnippet = std::move(draft);
    emit pendingScratchpadSnippetChanged();
}

void WindowRequests::setInterruptedPaste(std::optional<ExpandedSnippet> paste)
{
    // Equality covers both the text and the caret rewind.
    if (m_interruptedPaste == paste)
        return;
    m_interruptedPaste = std::move(paste);
    emit interruptedPasteChanged();
}

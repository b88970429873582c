#pragma once

#include "core/ScratchpadSnippetDraft.h"
#include "core/TemplateExpansion.h"

#include <QObject>

#include <optional>

// What the shell asks of the windows, and the text of a paste that was stopped: the values that
// the shell, the tray window and the library window share. A window serves a request by
// clearing it first, so each request is served once.
//
// The flags and the stopped paste notify only when they change; a scratchpad draft notifies on
// every write, also of an equal one, since each draft is a new request of the save sheet.
// Main thread only.
class WindowRequests : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool pendingNewSnippet READ pendingNewSnippet WRITE setPendingNewSnippet NOTIFY pendingNewSnippetChanged)
    Q_PROPERTY(bool isOnboardingRequested READ isOnboardingRequested WRITE setOnboardingRequested NOTIFY
            isOnboardingRequestedChanged)
public:
    explicit WindowRequests(QObject *parent = nullptr);

    // True asks the library window to start a new snippet.
    bool pendingNewSnippet() const { return m_pendingNewSnippet; }
    void setPendingNewSnippet(bool pending);
    // True asks the library window to show onboarding.
    bool isOnboardingRequested() const { return m_isOnboardingRequested; }
    void setOnboardingRequested(bool requested);
    // Scratchpad text waiting for the library window's save sheet.
    const std::optional<ScratchpadSnippetDraft> &pendingScratchpadSnippet() const { return m_pendingScratchpadSnippet; }
    void setPendingScratchpadSnippet(std::optional<ScratchpadSnippetDraft> draft);
    // The text and caret rewind of the last paste that was stopped, for the tray window's copy.
    const std::optional<ExpandedSnippet> &interruptedPaste() const { return m_interruptedPaste; }
    void setInterruptedPaste(std::optional<ExpandedSnippet> paste);

signals:
    void pendingNewSnippetChanged();
    void isOnboardingRequestedChanged();
    void pendingScratchpadSnippetChanged();
    void interruptedPasteChanged();

private:
    bool m_pendingNewSnippet = false;
    bool m_isOnboardingRequested = false;
    std::optional<ScratchpadSnippetDraft> m_pendingScratchpadSnippet;
    std::optional<ExpandedSnippet> m_interruptedPaste;
};

#pragma once

#include "core/ScratchpadSnippetDraft.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>

class WindowRequests;

// The state of the "Save as snippet" sheet for one scratchpad draft: the title and text as
// edited in the sheet, and the save. The sheet asks to close as soon as the pending draft is no
// longer its own (saved, cleared, or replaced by a newer one); closing it clears the pending draft
// only while that draft is still its own, so a newer draft waiting for its sheet survives.
// Main thread only.
class SaveScratchpadSheetModel : public QObject
{
    Q_OBJECT

public:
    // Receives the title trimmed of white space and line breaks, and the text unchanged.
    using SaveAction = std::function<void(const QString &title, const QString &text)>;

    SaveScratchpadSheetModel(
        const ScratchpadSnippetDraft &draft, WindowRequests &requests, SaveAction onSave, QObject *parent = nullptr);

    QUuid draftId() const { return m_draftId; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString text() const { return m_text; }
    void setText(const QString &text);

    bool canSave() const;
    // Hands the title and text to the save action; does nothing while canSave() is false.
    void save();
    // The sheet went away, in any way.
    void closed();
    // The pending draft is this sheet's own.
    bool isCurrent() const;

signals:
    void canSaveChanged();
    // The draft was saved, dropped or replaced: the sheet should go.
    void closeRequested();

private:
    QPointer<WindowRequests> m_requests;
    QUuid m_draftId;
    QString m_title;
    QString m_text;
    SaveAction m_onSave;
    bool m_closed = false;
};

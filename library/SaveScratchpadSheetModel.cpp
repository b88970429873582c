#include "library/SaveScratchpadSheetModel.h"

#include "core/Snippet.h"
#include "core/WindowRequests.h"
#include "kit/Unicode.h"
#include "services/SelectionCaptureService.h"

SaveScratchpadSheetModel::SaveScratchpadSheetModel(
    const ScratchpadSnippetDraft &draft, WindowRequests &requests, SaveAction onSave, QObject *parent)
    : QObject(parent)
    , m_requests(&requests)
    , m_draftId(draft.id)
    , m_title(Snippet::derivedTitle(draft.body))
    , m_text(draft.body)
    , m_onSave(std::move(onSave))
{
    connect(&requests, &WindowRequests::pendingScratchpadSnippetChanged, this, [this] {
        if (!m_closed && !isCurrent())
            emit closeRequested();
    });
}

void SaveScratchpadSheetModel::setTitle(const QString &title)
{
    const bool could = canSave();
    m_title = title;
    if (canSave() != could)
        emit canSaveChanged();
}

void SaveScratchpadSheetModel::setText(const QString &text)
{
    const bool could = canSave();
    m_text = text;
    if (canSave() != could)
        emit canSaveChanged();
}

bool SaveScratchpadSheetModel::canSave() const
{
    return !Unicode::trimmedWhiteSpace(m_title).isEmpty() && SelectionCaptureService::usableText(m_text).has_value();
}

void SaveScratchpadSheetModel::save()
{
    if (!canSave() || m_closed || !m_onSave)
        return;
    m_onSave(Unicode::trimmedWhiteSpace(m_title).toString(), m_text);
}

bool SaveScratchpadSheetModel::isCurrent() const
{
    if (!m_requests)
        return false;
    const auto &pending = m_requests->pendingScratchpadSnippet();
    return pending && pending->id == m_draftId;
}

void SaveScratchpadSheetModel::closed()
{
    if (m_closed)
        return;
    m_closed = true;
    // A newer draft is the next sheet's request, not ours to drop.
    if (isCurrent())
        m_requests->setPendingScratchpadSnippet(std::nullopt);
}

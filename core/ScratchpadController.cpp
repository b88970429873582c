/*
 * Holds the scratchpad draft in memory and writes it to the stored note. setText replaces the
 * draft and restarts the autosave timer; the timer, saveNow and appendDelivery all end in save.
 * There the draft is copied into the note and saved, and a failure restores the note but not the
 * draft. The difference between m_text and m_lastSavedText is what marks an edit as unsaved.
 */
#include "core/ScratchpadController.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadDelivery.h"
#include "core/ScratchpadNote.h"
#include "kit/Logging.h"
#include "kit/Unicode.h"

namespace {

bool isBlank(const QString &text)
{
    return Unicode::trimmedWhiteSpace(text).isEmpty();
}

// Line-break Characters at the end of the text, counting at most two; CR LF is one.
int trailingLineBreaks(const QString &text)
{
    int count = 0;
    qsizetype end = text.size();
    // The cap keeps the subtraction in joinedText from going below zero.
    while (count < 2 && end > 0) {
        const QChar last = text.at(end - 1);
        // Tested before the single break, or CR LF would count as two. "a\r\n" gives 1 and
        // "a\r\n\n" gives 2.
        if (last == QLatin1Char('\n') && end >= 2 && text.at(end - 2) == QLatin1Char('\r'))
            end -= 2;
        else if (Unicode::isNewlineScalar(last.unicode()))
            end -= 1;
        else
            break;
        ++count;
    }
    return count;
}

} // namespace

Expected<std::unique_ptr<ScratchpadController>, StoreError> ScratchpadController::create(
    ModelContext &context, std::chrono::milliseconds saveDelay, Scheduler &scheduler)
{
    auto note = QuorvelleStore::scratchpadNote(context, scheduler.clock());
    if (!note)
        return unexpected(note.error());
    // The first star opens the Expected and the second the pointer, which is not null on success.
    // The note belongs to the context, so the context must outlive the controller.
    return std::unique_ptr<ScratchpadController>(new ScratchpadController(context, **note, saveDelay, scheduler));
}

ScratchpadController::ScratchpadController(
    ModelContext &context, ScratchpadNote &note, std::chrono::milliseconds saveDelay, Scheduler &scheduler)
    : m_context(context)
    , m_note(&note)
    , m_saveDelay(saveDelay)
    , m_scheduler(scheduler)
    , m_text(note.text())
    , m_lastSavedText(note.text())
{
}

ScratchpadController::~ScratchpadController()
{
    // Stops the timer without saving. A draft that should be kept needs saveNow before this point.
    cancelPendingSave();
}

void ScratchpadController::setText(const QString &text)
{
    if (Unicode::containsNul(text)) {
        // Recurses once, as the cleaned text has no NUL left. Text that differs from the draft
        // only by NULs then counts as unchanged.
        setText(Unicode::removingNul(text));
        return;
    }
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    scheduleSave();
}

void ScratchpadController::setSaveFailed(bool failed)
{
    if (m_saveFailed == failed)
        return;
    m_saveFailed = failed;
    emit saveFailedChanged();
}

void ScratchpadController::cancelPendingSave()
{
    if (m_pendingSave) {
        m_scheduler.cancel(*m_pendingSave);
        m_pendingSave.reset();
    }
}

void ScratchpadController::scheduleSave()
{
    // Each edit restarts the wait. With a delay of 500 ms, edits at 0 and 300 ms lead to one save
    // at 800 ms.
    cancelPendingSave();
    m_pendingSave = m_scheduler.after(
        m_saveDelay,
        [this] {
            // The task is already running, so its handle is dropped first; otherwise save would
            // try to cancel it.
            m_pendingSave.reset();
            (void)saveNow();
        },
        this);
}

Expected<void, StoreError> ScratchpadController::save(ScratchpadDelivery *delivery, const SaveAction &saveAction)
{
    cancelPendingSave();
    // A delivery has to be saved even when the text is unchanged, because its record is new.
    if (m_text == m_lastSavedText && !delivery) {
        setSaveFailed(false);
        return {};
    }
    const QDateTime previousUpdatedAt = m_note->updatedAt();
    const bool textChangedSinceSave = m_text != m_lastSavedText;
    if (textChangedSinceSave) {
        m_note->setText(m_text);
        m_note->setUpdatedAt(m_scheduler.clock().now());
    }
    // A given saveAction replaces the context's own save and must do the writing itself.
    const Expected<void, StoreError> result = saveAction ? saveAction() : m_context.save();
    if (!result) {
        // Puts the note back so that a later save of the same context does not write the failed
        // draft. m_text still differs from m_lastSavedText, so the next save tries again.
        if (textChangedSinceSave) {
            m_note->setText(m_lastSavedText);
            m_note->setUpdatedAt(previousUpdatedAt);
        }
        // Without the removal, a retry with the same id would find the record and count as
        // delivered. The caller learns of this failure from the result, so the flag is left alone.
        if (delivery)
            m_context.remove(delivery);
        else
            setSaveFailed(true);
        return result;
    }
    m_lastSavedText = m_text;
    setSaveFailed(false);
    return {};
}

bool ScratchpadController::saveNow()
{
    const auto result = save(nullptr, {});
    if (!result) {
        qCCritical(lcScratchpad) << "Could not save the scratchpad:" << result.error().localizedDescription();
        return false;
    }
    return true;
}

QString ScratchpadController::joinedText(const QString &current, const QString &addition)
{
    if (isBlank(addition))
        return current;
    if (isBlank(current))
        return addition;
    // Tops the breaks up to two, which leaves a blank line between the parts: "a" and "b" give
    // "a\n\nb", and "a\n" gets one more break.
    return current + QString(2 - trailingLineBreaks(current), QLatin1Char('\n')) + addition;
}

std::optional<TextSelection> ScratchpadController::append(const QString &addition)
{
    // Cleaned here as well as in setText, because the selection below is counted from the length
    // of the cleaned text.
    const QString cleaned = Unicode::removingNul(addition);
    const QString joined = joinedText(m_text, cleaned);
    if (joined == m_text)
        return std::nullopt;
    setText(joined);
    // Covers the addition without the separator. Adding "bc" to "a" gives five characters and the
    // selection 3 to 5.
    return TextSelection {m_text.size() - cleaned.size(), m_text.size()};
}

Expected<void, StoreError> ScratchpadController::appendDelivery(
    const QString &text, const QUuid &deliveryID, const SaveAction &saveAction)
{
    auto existing = m_context.fetch<ScratchpadDelivery>(
        {[&](const ScratchpadDelivery &d) { return d.id() == deliveryID; }, {}, 1});
    if (!existing)
        return unexpected(existing.error());
    // A repeated delivery reports success and adds nothing, so a sender may retry with the same
    // id.
    if (!existing->isEmpty())
        return {};

    const QString before = m_text;
    (void)append(text);
    // Inserted before the save, so the text and the record go into the same one.
    ScratchpadDelivery *record = m_context.insert(ScratchpadDelivery::create(deliveryID));
    const auto result = save(record, saveAction);
    if (!result) {
        // After a blank addition the draft is unchanged and this starts no timer, so the check
        // below has to schedule the save itself.
        setText(before);
        // The draft may hold edits made before the push whose autosave the attempt cancelled:
        // wait for them again, so they are neither left unsaved nor unflagged.
        if (m_text != m_lastSavedText)
            scheduleSave();
        return result;
    }
    return {};
}

QString ScratchpadController::selectedOrAllText(std::optional<TextSelection> selection) const
{
    // A selection that is empty, reversed or outside the current draft falls back to the whole
    // text. The end is exclusive: 1 to 3 of "hello" is "el".
    if (!selection || selection->isEmpty() || selection->end > m_text.size() || selection->start < 0
        || selection->start > selection->end)
        return m_text;
    return m_text.mid(selection->start, selection->end - selection->start);
}

#pragma once

#include "core/StoreError.h"
#include "core/TextSelection.h"
#include "kit/Clock.h"
#include "kit/Expected.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ModelContext;
class ScratchpadDelivery;
class ScratchpadNote;

// Owns the one scratchpad draft: loads the note, keeps U+0000 out of the draft, writes it back
// after a pause in typing and on request, undoes a failed write on the note and flags it for the
// recovery banner, appends text by the blank-line rule, and applies each inbox delivery once.
// Ranges are UTF-16 offsets into `text`.
class ScratchpadController : public QObject
{
    Q_OBJECT

public:
    using SaveAction = std::function<Expected<void, StoreError>()>;

    static Expected<std::unique_ptr<ScratchpadController>, StoreError> create(
        ModelContext &context, std::chrono::milliseconds saveDelay, Scheduler &scheduler = Scheduler::live());
    ~ScratchpadController() override;

    bool saveFailed() const { return m_saveFailed; }
    const QString &text() const { return m_text; }
    void setText(const QString &text);
    ScratchpadNote &note() const { return *m_note; }

    // True when nothing needed writing or the write succeeded.
    bool saveNow();
    // The place of the added text in the new draft, or none when nothing was added.
    std::optional<TextSelection> append(const QString &addition);
    // Appends a pushed text once per delivery id; `saveAction` (the context's save when absent)
    // writes the note and the delivery record together. A failure leaves draft, note and context
    // as they were and is the caller's to report.
    Expected<void, StoreError> appendDelivery(
        const QString &text, const QUuid &deliveryID, const SaveAction &saveAction = {});
    QString selectedOrAllText(std::optional<TextSelection> selection) const;

    // The draft after appending: blank additions add nothing, a blank draft is replaced, and
    // otherwise line feeds are added until the draft ends in two line breaks.
    static QString joinedText(const QString &current, const QString &addition);

signals:
    void saveFailedChanged();
    void textChanged();

private:
    ScratchpadController(
        ModelContext &context, ScratchpadNote &note, std::chrono::milliseconds saveDelay, Scheduler &scheduler);
    void setSaveFailed(bool failed);
    void scheduleSave();
    void cancelPendingSave();
    Expected<void, StoreError> save(ScratchpadDelivery *delivery, const SaveAction &saveAction);

    ModelContext &m_context;
    ScratchpadNote *m_note;
    std::chrono::milliseconds m_saveDelay;
    Scheduler &m_scheduler;
    bool m_saveFailed = false;
    QString m_text;
    QString m_lastSavedText;
    std::optional<Scheduler::Token> m_pendingSave;
};

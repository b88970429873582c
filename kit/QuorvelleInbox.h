#pragma once

#include "kit/AppIdentity.h"
#include "kit/Expected.h"
#include "kit/InboxPayload.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// The inbox through which the command-line tool hands text to the application: one JSON file
// per push, named by the payload's id, written atomically; the doorbell announces it.
namespace QuorvelleInbox {

inline constexpr qint64 maxContentBytes = 1'048'576;
inline constexpr qint64 maxPayloadFileBytes = 8'388'608;
// What the user is told of a text beyond maxContentBytes, whichever way it came.
inline const QString textTooLargeMessage
    = QStringLiteral("The text is too large. Quorvelle takes up to 1 MB in one push.");
inline const QString environmentKey = QStringLiteral("QUORVELLE_INBOX");
inline const QString doorbellName = AppIdentity::inboxReadyNotification;
inline const QString fileExtension = QStringLiteral(".json");

// QUORVELLE_INBOX when set and non-empty (taken as it stands), else "Inbox" in the application
// support folder. Creates nothing.
QString directory(const QProcessEnvironment &environment);

// The upper-case id text followed by ".json".
QString fileName(const QUuid &id);

// The payload file's bytes by the one JSON writer: sorted keys, absent optionals left out.
QByteArray encode(const InboxPayload &payload);

// Creates the directory when missing (0700, and its parent 0700 when that is missing too),
// then writes the payload under its file name: a hidden 0600 temporary file, synced, renamed
// onto the final name, and the directory synced, so a reader never sees a partial payload and a
// reported success survives a crash. Returns the file name, or a description of the failure.
Expected<QString, QString> write(const InboxPayload &payload, const QString &directory);

// Whether a name in the inbox is one of write()'s hidden temporary files.
bool isTemporaryFileName(QByteArrayView name);

// The payload of a file's bytes. Unknown keys are ignored; a null optional counts as absent.
// The description of a failure never quotes the bytes.
Expected<InboxPayload, QString> decode(const QByteArray &bytes);

} // namespace QuorvelleInbox

/*
 * Builds an error's message from one fixed English sentence per kind, followed by the detail if
 * there is one. The sentences are plain literals and pass through no translation call.
 */
#include "core/StoreError.h"

QString StoreError::localizedDescription() const
{
    QString summary;
    // Without a default case, a compiler that warns about unhandled enumerators can report a newly
    // added kind; until it gets a case here, its summary stays empty.
    switch (m_kind) {
    case Kind::CannotCreateFolder:
        summary = QStringLiteral("The library folder could not be created.");
        break;
    case Kind::CannotCreateFile:
        summary = QStringLiteral("The library file could not be created.");
        break;
    case Kind::CannotOpen:
        summary = QStringLiteral("The library file could not be opened.");
        break;
    case Kind::NotALibrary:
        summary = QStringLiteral("The library file is damaged or is not a Quorvelle library.");
        break;
    case Kind::Damaged:
        summary = QStringLiteral("The library file is damaged.");
        break;
    case Kind::ReadOnly:
        summary = QStringLiteral("The library cannot be changed: its file or its folder is read-only.");
        break;
    case Kind::NewerVersion:
        summary = QStringLiteral("The library was saved by a newer version of Quorvelle.");
        break;
    case Kind::MigrationFailed:
        summary = QStringLiteral("The library could not be updated to the current format.");
        break;
    case Kind::FetchFailed:
        summary = QStringLiteral("The library could not be read.");
        break;
    case Kind::SaveFailed:
        summary = QStringLiteral("The library could not be saved.");
        break;
    case Kind::InvalidRelationship:
        summary = QStringLiteral("A snippet refers to a folder that is not in the library.");
        break;
    }
    // Returning here avoids a trailing space. With a detail, SaveFailed and "disk full" give "The
    // library could not be saved. disk full".
    if (m_detail.isEmpty())
        return summary;
    return summary + QLatin1Char(' ') + m_detail;
}

#pragma once

#include "platform/FileManagerReveal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The content of an alert that stops the launch, and its presentation: one modal alert, an
// optional reveal of a file in the file manager, then the exit status 1.
struct FatalLaunchAlert
{
    QString title;
    QString message;
    // In order; the first is the default button. Untranslated keys, so that a button is known
    // by its key; the alert shows their translations.
    QStringList buttons;

    static inline const QString showInFileManager
        = QStringLiteral(QT_TRANSLATE_NOOP("FatalLaunchAlert", "Show in File Manager"));
    static inline const QString quit = QStringLiteral(QT_TRANSLATE_NOOP("FatalLaunchAlert", "Quit"));

    static FatalLaunchAlert relocation();
    static FatalLaunchAlert libraryUnavailable(const QString &errorDescription, const QString &storePath);

    // Shows the alert and answers the index of the chosen button, or -1 when it was closed some
    // other way (Escape, a termination signal).
    using Ask = std::function<int(const FatalLaunchAlert &)>;

    // Answers the exit status (always 1). With "Show in File Manager" chosen and a location
    // given, the location's nearest existing ancestor (the location itself when it exists) is
    // revealed first.
    static int present(const FatalLaunchAlert &alert, const std::optional<QString> &revealLocation, const Ask &ask,
        FileManagerReveal &reveal);
    static int present(const FatalLaunchAlert &alert, const std::optional<QString> &revealLocation);

    // The location itself when something exists there, else its nearest existing ancestor, down
    // to "/".
    static QString nearestExisting(const QString &path);

    static int askWithMessageBox(const FatalLaunchAlert &alert);
    // Closes the alert that is showing, if any, as if it had been dismissed.
    static void dismissShowing();
};

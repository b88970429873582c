/*
 * Builds the alerts that end a failed launch, shows one modally, and turns the answer into exit
 * status 1. `present` hands the alert to an `Ask` function, gets back a button index, and reveals
 * a path when that index stands for the file manager button. The two-argument `present` supplies
 * the real message box and file manager. Buttons travel as untranslated keys and are translated
 * when the box is filled. A file-wide pointer to the open box lets `dismissShowing` close it from
 * elsewhere.
 */
#include "app/FatalLaunchAlert.h"

#include "inbox/SessionBusConnection.h"
#include "platform/dbus/DBusFileManagerReveal.h"
#include "resources/SymbolTable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
// Null whenever no alert is open; QPointer also clears itself if the box is destroyed.
QPointer<QMessageBox> s_showing;

// Looks for the session bus only once the user asks to see the file; without one the folder opens.
class SessionFileManager final : public FileManagerReveal
{
public:
    void reveal(const QString &path) override
    {
        const Expected<QDBusConnection, QString> bus = SessionBus::connect();
        DBusFileManagerReveal(bus ? *bus : QDBusConnection(QString())).reveal(path);
    }
};

} // namespace

FatalLaunchAlert FatalLaunchAlert::relocation()
{
    return {QCoreApplication::translate("FatalLaunchAlert", "Move Quorvelle to a permanent folder"),
        QCoreApplication::translate("FatalLaunchAlert",
            "Quorvelle is running from a temporary place that cannot be changed. Updates and the "
            "quorvelle command both need a fixed home.\n\nInstall Quorvelle or move it to a permanent "
            "folder, then open it there."),
        {quit}};
}

FatalLaunchAlert FatalLaunchAlert::libraryUnavailable(const QString &errorDescription, const QString &storePath)
{
    return {QCoreApplication::translate("FatalLaunchAlert", "Quorvelle can't open its library"),
        QCoreApplication::translate("FatalLaunchAlert",
            "The library file could not be opened, so Quorvelle has to quit. Your snippets are still "
            "in that file.\n\nTo start with an empty library, move the folder that holds it somewhere "
            "safe, then open Quorvelle again.\n\n")
            + storePath + QStringLiteral("\n\n") + errorDescription,
        {showInFileManager, quit}};
}

QString FatalLaunchAlert::nearestExisting(const QString &path)
{
    // If only /home/ann exists, /home/ann/data/library.db goes to /home/ann/data, then to
    // /home/ann, and stops there. A relative path with no existing part ends at "." and answers
    // "/".
    QString current = QDir::cleanPath(path);
    while (!QFileInfo::exists(current) && current != QLatin1String("/")) {
        const QString parent = QFileInfo(current).path();
        if (parent == current || parent.isEmpty() || parent == QLatin1String("."))
            return QStringLiteral("/");
        current = parent;
    }
    return current;
}

int FatalLaunchAlert::present(const FatalLaunchAlert &alert, const std::optional<QString> &revealLocation,
    const Ask &ask, FileManagerReveal &reveal)
{
    // Without an `Ask` function the index is -1, which the range test below turns into "reveal
    // nothing".
    const int chosen = ask ? ask(alert) : -1;
    // The button is recognized by its key, not its position, so reordering an alert's buttons is
    // harmless. The range test must come first, since `at` requires a valid index.
    const bool showChosen
        = chosen >= 0 && chosen < alert.buttons.size() && alert.buttons.at(chosen) == showInFileManager;
    if (showChosen && revealLocation)
        reveal.reveal(nearestExisting(*revealLocation));
    return 1;
}

int FatalLaunchAlert::present(const FatalLaunchAlert &alert, const std::optional<QString> &revealLocation)
{
    SessionFileManager fileManager;
    return present(alert, revealLocation, &FatalLaunchAlert::askWithMessageBox, fileManager);
}

int FatalLaunchAlert::askWithMessageBox(const FatalLaunchAlert &alert)
{
    QMessageBox box;
    s_showing = &box;
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Quorvelle"));
    box.setWindowIcon(SymbolTable::applicationIcon());
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.title);
    // The message names a path from the user's file system: never read as markup.
    box.setInformativeText(alert.message);
    // The label is found by the object name Qt gives it inside QMessageBox; if no such label is
    // found, this step is skipped.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QList<QPushButton *> buttons;
    for (const QString &title : alert.buttons) {
        QString label = QCoreApplication::translate("FatalLaunchAlert", qUtf8Printable(title));
        // A button reads a single "&" as a shortcut marker, so "Save & Quit" has to become "Save
        // && Quit" to show its ampersand.
        label.replace(QLatin1Char('&'), QLatin1String("&&"));
        buttons << box.addButton(label, QMessageBox::AcceptRole);
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    // Escape and the window's close button then count as Quit. The position in `alert.buttons`
    // also fits `buttons`, because the loop adds one button per title in the same order.
    const int quitIndex = alert.buttons.indexOf(quit);
    if (quitIndex >= 0)
        box.setEscapeButton(buttons.at(quitIndex));
    box.exec();
    s_showing = nullptr;
    // When no button ended the dialog, `clickedButton` is null and `indexOf` answers -1.
    const int chosen = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    return chosen;
}

void FatalLaunchAlert::dismissShowing()
{
    // `done` ends the `exec` loop without a click, so the waiting `askWithMessageBox` answers -1.
    if (s_showing)
        s_showing->done(-1);
}

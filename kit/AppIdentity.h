#pragma once

#include <QString>

// The identity shared by the application and the command-line tool.
namespace AppIdentity {

inline const QString bundleIdentifier = QStringLiteral("dev.orbin.Quorvelle");
inline const QString appName = QStringLiteral("Quorvelle");
inline const QString supportFolderName = QStringLiteral("Quorvelle");
inline const QString inboxReadyNotification = QStringLiteral("dev.orbin.Quorvelle.inboxReady");

// Session bus names of the running application.
inline const QString busName = QStringLiteral("dev.orbin.Quorvelle");
inline const QString busObjectPath = QStringLiteral("/dev/orbin/Quorvelle");
inline const QString busInterface = QStringLiteral("dev.orbin.Quorvelle");
inline const QString doorbellMember = QStringLiteral("inboxReady");
inline const QString servicesInterface = QStringLiteral("dev.orbin.Quorvelle.Services");
inline const QString applicationInterface = QStringLiteral("dev.orbin.Quorvelle.Application");

// $XDG_DATA_HOME/Quorvelle (default ~/.local/share/Quorvelle), computed on every call; it neither
// creates nor checks the folder.
QString applicationSupportDirectory();

// Creates the folder (and its parents) when missing, private (0700). An existing folder keeps the
// mode its owner set; a link to a folder is followed when this user owns the folder. Returns
// false with a description of what the file system said.
bool ensurePrivateDirectory(const QString &path, QString *error);

} // namespace AppIdentity

#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QVersionNumber>

// The running build's own version and update feed, as the build configuration names them.
namespace AppVersion {

// The keys of a build description (the map `buildInfo` answers).
inline const QString versionKey = QStringLiteral("version");
inline const QString buildKey = QStringLiteral("build");

// This build's description: the project version and the build number.
QVariantMap buildInfo();
QVersionNumber current();
// The update feed this build checks; empty when it names none.
QUrl updateFeedAddress();

struct Description
{
    QString version;
    QString build;
};
// The version and build of a description; a value that is missing or not text gives "".
Description describe(const QVariantMap &info);

// The settings window's update footer, shown verbatim; `feedHost` is where a check goes.
QString updateFooterText(const Description &description, const QString &feedHost);

} // namespace AppVersion

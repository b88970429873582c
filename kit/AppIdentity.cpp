#include "kit/AppIdentity.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString AppIdentity::applicationSupportDirectory()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // Relative base directories are to be ignored, as the XDG base directory rules say.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome) + QLatin1Char('/') + supportFolderName;
}

bool AppIdentity::ensurePrivateDirectory(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            if (error)
                *error = QStringLiteral("%1 exists and is not a folder").arg(path);
            return false;
        }
    } else {
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent)) {
            if (error)
                *error = QStringLiteral("Could not create the folder %1").arg(parent);
            return false;
        }
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("Could not create the folder %1: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            if (error)
                *error = QStringLiteral("%1 is not a folder").arg(path);
            return false;
        }
    }
    if (info.st_uid == ::geteuid() && (info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("Could not make the folder %1 private: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

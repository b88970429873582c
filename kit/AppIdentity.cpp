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
        // A link (a synced or moved folder) is followed when it leads to a folder of this user;
        // a link into someone else's folder would hand them the library.
        if (S_ISLNK(info.st_mode)) {
            if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
                if (error)
                    *error = QStringLiteral("%1 is a link that does not lead to a folder").arg(path);
                return false;
            }
            if (info.st_uid != ::geteuid()) {
                if (error)
                    *error = QStringLiteral("%1 is a link to a folder of another user").arg(path);
                return false;
            }
        } else if (!S_ISDIR(info.st_mode)) {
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
    // An existing folder keeps the mode its owner gave it.
    return true;
}

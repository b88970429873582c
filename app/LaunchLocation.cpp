/*
 * Judges the place the executable runs from in two separate steps: liveProbe() gathers what the
 * system says about volumes and folders, and check() turns a path and such a probe into a verdict.
 * Paths are compared as text, so both sides are made canonical where they can be resolved. The
 * build tree is excused before the other tests, and a temporary folder outranks a read-only
 * volume.
 */
#include "app/LaunchLocation.h"

#include "kit/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#ifndef QUORVELLE_BUILD_BIN_DIR
#define QUORVELLE_BUILD_BIN_DIR ""
#endif

namespace {

constexpr long isoFileSystemMagic = 0x9660;
constexpr long udfFileSystemMagic = 0x15013346;

// The slash at the end keeps the match to whole folder names: "/tmp/x" lies under "/tmp",
// "/tmpfiles/x" does not. A folder does not count as under itself.
bool isUnder(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

// The mount point of the longest mount entry that holds the path (from /proc/self/mountinfo).
QString mountPointOf(const QString &path)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return QString();
    QString best;
    const QList<QByteArray> lines = mounts.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The fifth field is the mount point. The empty piece after the last line break has too
        // few fields and is skipped.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // Spaces and other odd characters in mount points are written as octal escapes.
        QString point = QString::fromUtf8(fields.at(4));
        point.replace(QLatin1String("\\040"), QLatin1String(" "));
        // Mounts nest, so the longest match wins: for "/media/usb/app" the entry "/media/usb"
        // beats "/".
        if ((path == point || isUnder(path, point) || point == QLatin1String("/")) && point.size() > best.size())
            best = point;
    }
    return best;
}

} // namespace

LaunchLocation::Probe LaunchLocation::liveProbe()
{
    Probe probe;
    probe.volume = [](const QString &path, QString *error) -> std::optional<Volume> {
        const QByteArray native = QFile::encodeName(path);
        struct statvfs vfs
        {
        };
        struct statfs fs
        {
        };
        // Two calls, since the read-only flag is taken from statvfs and the file system type from
        // statfs.
        if (::statvfs(native.constData(), &vfs) != 0 || ::statfs(native.constData(), &fs) != 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        Volume volume;
        volume.readOnly = (vfs.f_flag & ST_RDONLY) != 0;
        if (fs.f_type == isoFileSystemMagic)
            volume.fileSystem = QStringLiteral("iso9660");
        else if (fs.f_type == udfFileSystemMagic)
            volume.fileSystem = QStringLiteral("udf");
        volume.mountPoint = mountPointOf(path);
        return volume;
    };
    QStringList temporary {QDir::tempPath(), QStringLiteral("/tmp")};
    // The executable's path is resolved before it is compared, so a temporary folder reached
    // through a link would not match unless it is resolved too. A folder that cannot be resolved
    // keeps its plain name.
    for (QString &folder : temporary) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            folder = canonical;
    }
    temporary.removeDuplicates();
    probe.temporaryFolders = temporary;
    const QString buildBin = QFileInfo(QStringLiteral(QUORVELLE_BUILD_BIN_DIR)).canonicalFilePath();
    probe.buildTreeBin = buildBin;
    return probe;
}

LaunchLocation::Verdict LaunchLocation::check()
{
    return check(QCoreApplication::applicationFilePath(), liveProbe());
}

LaunchLocation::Verdict LaunchLocation::check(const QString &executablePath, const Probe &probe)
{
    const QString canonical = QFileInfo(executablePath).canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(executablePath) : canonical;
    const QString folder = QFileInfo(path).absolutePath();
    if (!probe.buildTreeBin.isEmpty() && folder == probe.buildTreeBin)
        return Verdict::ok;

    Verdict verdict = Verdict::ok;
    static const QStringList systemPrefixes {
        QStringLiteral("/usr"), QStringLiteral("/app"), QStringLiteral("/nix/store"), QStringLiteral("/snap")};
    const bool systemPrefix
        = std::any_of(systemPrefixes.begin(), systemPrefixes.end(), [&](const QString &p) { return isUnder(path, p); });
    // A system prefix skips the volume test alone; the temporary folders are still checked below.
    if (!systemPrefix && probe.volume) {
        QString error;
        const std::optional<Volume> volume = probe.volume(path, &error);
        // A volume that cannot be read does not count against the launch: the verdict stays ok
        // unless a temporary folder matches.
        if (!volume) {
            qCWarning(lcLaunch, "Could not read the volume's read-only flag: %s", qUtf8Printable(error));
        } else if (volume->readOnly) {
            const bool optical
                = volume->fileSystem == QLatin1String("iso9660") || volume->fileSystem == QLatin1String("udf");
            // The added slash lets a volume mounted at "/media" itself count, not just those below
            // it.
            const bool removable = isUnder(volume->mountPoint + QLatin1Char('/'), QStringLiteral("/media"))
                || isUnder(volume->mountPoint + QLatin1Char('/'), QStringLiteral("/run/media"));
            if (optical || removable)
                verdict = Verdict::readOnlyVolume;
        }
    }
    for (const QString &temporary : probe.temporaryFolders) {
        if (isUnder(path, temporary))
            return Verdict::translocated;
    }
    return verdict;
}

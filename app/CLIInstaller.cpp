#include "app/CLIInstaller.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUORVELLE_BUILD_BIN_DIR
#define QUORVELLE_BUILD_BIN_DIR ""
#endif
#ifndef QUORVELLE_INSTALLED_TOOL
#error "QUORVELLE_INSTALLED_TOOL names the tool under the install prefix (app/CMakeLists.txt)"
#endif

namespace {

// The link's text exactly as stored; none when it cannot be read.
std::optional<QByteArray> readLinkText(const QByteArray &path, off_t sizeHint)
{
    // st_size can be 0 (some file systems) or stale; grow until the text fits.
    QByteArray buffer(qMax<qsizetype>(sizeHint, 255) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (length < 0)
            return std::nullopt;
        if (length < buffer.size()) {
            buffer.truncate(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

CLIInstaller::CLIInstaller()
    : CLIInstaller(toolPathFor(QCoreApplication::applicationDirPath()), defaultLinkPath(),
        [](const QString &folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; })
{
}

CLIInstaller::CLIInstaller(QString toolPath, QString linkPath, WritableTest isWritableFolder)
    : m_toolPath(std::move(toolPath))
    , m_linkPath(std::move(linkPath))
    , m_isWritableFolder(std::move(isWritableFolder))
{
}

QString CLIInstaller::toolPathFor(const QString &applicationFolder)
{
    const QString buildBin = QFileInfo(QStringLiteral(QUORVELLE_BUILD_BIN_DIR)).canonicalFilePath();
    if (!buildBin.isEmpty() && QFileInfo(applicationFolder).canonicalFilePath() == buildBin)
        return QDir::cleanPath(applicationFolder + QStringLiteral("/quorvelle"));
    // Installed, the application lies in <prefix>/bin.
    return QDir::cleanPath(applicationFolder + QStringLiteral("/../") + QStringLiteral(QUORVELLE_INSTALLED_TOOL));
}

QString CLIInstaller::defaultLinkPath()
{
    return QStringLiteral("/usr/local/bin/quorvelle");
}

QString CLIInstaller::linkFolder() const
{
    const qsizetype slash = m_linkPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : m_linkPath.left(slash);
}

bool CLIInstaller::isLinkFolderWritable() const
{
    return m_isWritableFolder && m_isWritableFolder(linkFolder());
}

CLIInstaller::Status CLIInstaller::status() const
{
    const QByteArray tool = QFile::encodeName(m_toolPath);
    struct stat toolInfo
    {
    };
    // A folder passes the execute test, so the type is checked too.
    if (::stat(tool.constData(), &toolInfo) != 0 || !S_ISREG(toolInfo.st_mode) || ::access(tool.constData(), X_OK) != 0)
        return {Status::Kind::toolMissing, {}};

    const QByteArray link = QFile::encodeName(m_linkPath);
    struct stat linkInfo
    {
    };
    if (::lstat(link.constData(), &linkInfo) != 0)
        return {Status::Kind::notInstalled, {}};
    if (!S_ISLNK(linkInfo.st_mode))
        return {Status::Kind::blockedByFile, {}};
    const std::optional<QByteArray> text = readLinkText(link, linkInfo.st_size);
    if (!text)
        return {Status::Kind::blockedByFile, {}};

    // Compared as written, with "." and ".." reduced: a resolved path would call a link through
    // another symlinked folder "installed" although it names some other place.
    const QString destination = QFile::decodeName(*text);
    const QString resolved = QDir::isAbsolutePath(destination)
        ? QDir::cleanPath(destination)
        : QDir::cleanPath(linkFolder() + QLatin1Char('/') + destination);
    if (resolved == QDir::cleanPath(m_toolPath))
        return {Status::Kind::installed, {}};
    return {Status::Kind::pointsElsewhere, destination};
}

CLIInstaller::InstallOutcome CLIInstaller::install() const
{
    const Status now = status();
    switch (now.kind) {
    case Status::Kind::toolMissing:
        return {InstallError::toolMissing, 0};
    case Status::Kind::blockedByFile:
        return {InstallError::blockedByFile, 0};
    case Status::Kind::installed:
        return {};
    case Status::Kind::pointsElsewhere:
    case Status::Kind::notInstalled:
        break;
    }
    const QByteArray link = QFile::encodeName(m_linkPath);
    // unlink(2) removes the link itself, never what it leads to.
    if (now.kind == Status::Kind::pointsElsewhere && ::unlink(link.constData()) != 0)
        return {InstallError::fileSystem, errno};
    if (::symlink(QFile::encodeName(m_toolPath).constData(), link.constData()) != 0)
        return {InstallError::fileSystem, errno};
    return {};
}

QString CLIInstaller::shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString CLIInstaller::manualCommand() const
{
    // -T: with plain -f, an existing link to a folder is followed and the new link is made
    // inside that folder, as root, while the old link stays.
    return QStringLiteral("sudo mkdir -p ") + shellQuoted(linkFolder()) + QStringLiteral(" && sudo ln -sfT ")
        + shellQuoted(m_toolPath) + QLatin1Char(' ') + shellQuoted(m_linkPath);
}

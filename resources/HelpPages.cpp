#include "resources/HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace HelpPages {

QString fileName(Page page)
{
    switch (page) {
    case Page::userGuide:
        return QStringLiteral("guide.html");
    case Page::privacy:
        return QStringLiteral("privacy.html");
    case Page::directPaste:
        return QStringLiteral("direct-paste.html");
    }
    return {};
}

QStringList searchFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvelle/help"));
    folders << QStringLiteral(QUORVELLE_HELP_SOURCE_DIR);
    return folders;
}

QUrl address(Page page, const QString &site, const QStringList &folders)
{
    if (!site.isEmpty()) {
        QUrl url(site + QLatin1Char('/') + fileName(page));
        return isOpenable(url) ? url : QUrl();
    }
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(fileName(page)));
        if (file.isFile())
            return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return {};
}

QUrl address(Page page)
{
    return address(page, QStringLiteral(QUORVELLE_HELP_SITE), searchFolders());
}

bool isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    return url.isLocalFile() && url.host().isEmpty();
}

bool open(Page page)
{
    const QUrl url = address(page);
    return isOpenable(url) && QDesktopServices::openUrl(url);
}

} // namespace HelpPages

#pragma once

#include <QStringList>
#include <QUrl>

// The pages that ship with the application: a short guide, the privacy page and how direct
// paste is enabled. They are found beside the installed program (share/quorvelle/help) or, run
// from a build tree, in the sources; a build may point them at a web site instead.
namespace HelpPages {

enum class Page {
    userGuide,
    privacy,
    directPaste,
};

// The page's file name ("guide.html", "privacy.html", "direct-paste.html").
QString fileName(Page page);
// The folders searched, in order: the installed folder beside the program, then the sources.
QStringList searchFolders();
// The page's address: under the build's web site when it names one, else the first folder that
// holds the file; empty when neither gives one.
QUrl address(Page page, const QString &site, const QStringList &folders);
QUrl address(Page page);
// Only https: addresses and local files are ever opened.
bool isOpenable(const QUrl &url);
// Opens the page in the desktop's browser; false when there is none to open or the desktop refused.
bool open(Page page);

} // namespace HelpPages

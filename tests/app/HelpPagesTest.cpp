/*
 * Checks which addresses are accepted for opening and how a page's address is chosen from a site
 * and a list of folders. The last test calls the lookup with its default arguments and reads the
 * file it yields, so the pages must be on disk where the tests run.
 */
#include "resources/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using HelpPages::Page;

TEST(HelpPages, OnlySecureAndLocalAddressesAreOpened)
{
    // Scheme alone does not decide: the https row with three slashes has no host and is refused,
    // and the file row naming the host "elsewhere" is refused while the one without a host passes.
    const struct
    {
        const char *url;
        bool openable;
    } cases[] = {
        {"https://orbin.dev/quorvelle/guide.html", true},
        {"file:///usr/share/quorvelle/help/guide.html", true},
        {"http://orbin.dev/guide.html", false},
        {"file://elsewhere/share/guide.html", false},
        {"javascript:alert(1)", false},
        {"x-apple.systempreferences:com.apple.preference.security", false},
        {"https:///guide.html", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpPages::isOpenable(QUrl(QString::fromUtf8(c.url))), c.openable) << c.url;
}

TEST(HelpPages, TheSiteWinsElseTheFirstFolderThatHoldsThePage)
{
    EXPECT_EQ(HelpPages::address(Page::privacy, QStringLiteral("https://orbin.dev/q"), {}),
        QUrl(QStringLiteral("https://orbin.dev/q/privacy.html")));

    // Only the second folder gets the file, so the lookup must pass over the first. An empty file
    // is enough here.
    QTemporaryDir installed, sources;
    ASSERT_TRUE(installed.isValid() && sources.isValid());
    QFile guide(sources.filePath(QStringLiteral("guide.html")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    const QStringList folders {installed.path(), sources.path()};
    EXPECT_EQ(HelpPages::address(Page::userGuide, {}, folders), QUrl::fromLocalFile(guide.fileName()));
    // A page that no folder holds yields an empty URL, not a path to a missing file.
    EXPECT_TRUE(HelpPages::address(Page::directPaste, {}, folders).isEmpty());
}

// Run from the build tree, every page is found in the sources.
TEST(HelpPages, EveryPageShipsWithTheApplication)
{
    for (const Page page : {Page::userGuide, Page::privacy, Page::directPaste}) {
        const QUrl url = HelpPages::address(page);
        ASSERT_TRUE(url.isLocalFile()) << HelpPages::fileName(page).toStdString();
        QFile file(url.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("<title>"));
    }
}

/*
 * Goes through the whole symbol table and checks that each entry's bundled file exists and draws,
 * and that looking it up by symbol gives an icon. An unknown symbol must give a null icon, not a
 * substitute.
 */
#include "resources/SymbolIcons.h"

#include <QFile>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(SymbolIcons, EverySymbolHasABundledIconThatDraws)
{
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(SymbolIcons::table().isEmpty());
    (void)SymbolIcons::icon(QStringLiteral("checkmark.circle.fill"));
    for (const SymbolIcons::Entry &entry : SymbolIcons::table()) {
        EXPECT_TRUE(QFile::exists(entry.bundledPath)) << qPrintable(entry.symbol);
        // A QIcon made from a path need not be null when the file cannot be read, so the test asks
        // for a drawn pixmap.
        EXPECT_FALSE(QIcon(entry.bundledPath).pixmap(22, 22).isNull()) << qPrintable(entry.symbol);
        EXPECT_FALSE(SymbolIcons::icon(entry.symbol).isNull()) << qPrintable(entry.symbol);
    }
    EXPECT_TRUE(SymbolIcons::icon(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_FALSE(SymbolIcons::applicationIcon().pixmap(64, 64).isNull());
}

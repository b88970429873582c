/*
 * Takes each entry of the table and checks its bundled file, a drawn pixmap and the lookup by
 * symbol, then the two cases outside the table: an unknown symbol, which gives a null icon, and
 * the application's own icon.
 */
#include "resources/SymbolTable.h"

#include <QFile>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(SymbolTable, EverySymbolHasABundledIconThatDraws)
{
    // Guards the loop, which would pass on an empty table.
    ASSERT_FALSE(SymbolTable::table().isEmpty());
    (void)SymbolTable::icon(QStringLiteral("checkmark.circle.fill"));
    for (const SymbolTable::Entry &entry : SymbolTable::table()) {
        EXPECT_TRUE(QFile::exists(entry.bundledPath)) << qPrintable(entry.symbol);
        // Drawing at 22 by 22 makes Qt load the file, which constructing the icon alone does not
        // prove.
        EXPECT_FALSE(QIcon(entry.bundledPath).pixmap(22, 22).isNull()) << qPrintable(entry.symbol);
        EXPECT_FALSE(SymbolTable::icon(entry.symbol).isNull()) << qPrintable(entry.symbol);
    }
    EXPECT_TRUE(SymbolTable::icon(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_FALSE(SymbolTable::applicationIcon().pixmap(64, 64).isNull());
}

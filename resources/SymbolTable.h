#pragma once

#include <QIcon>
#include <QString>

// The one table of symbols. The code names a symbol by its symbol name ("checkmark.circle.fill");
// this table gives the freedesktop icon-theme name that stands for it and the bundled SVG used
// when the theme has no such icon (or when the symbol must look the same everywhere). The panel,
// the widgets and the windows ask it directly.
namespace SymbolTable {

struct Entry
{
    QString symbol;
    // Empty: always the bundled icon.
    QString themeName;
    // A resource path of the bundled SVG.
    QString bundledPath;
};

// Every symbol the application shows, in one list.
const QList<Entry> &table();
// The icon of a symbol: the theme's icon when the theme has one, else the bundled SVG; a null
// icon for a symbol that is not in the table.
QIcon icon(const QString &symbol);
// The application's own icon ("dev.orbin.Quorvelle"), from the theme or bundled.
QIcon applicationIcon();

} // namespace SymbolTable

/*
 * Turns a symbol name into an icon by walking one constant list that pairs each name with an
 * optional theme icon name and a bundled SVG path. Both icon lookups first make sure that the
 * compiled-in resources are registered, since paths that start with ":/" resolve only after that.
 * The list is built at its first use and shared unchanged from then on. Where an entry names a
 * theme icon, that one is preferred and the SVG is the fallback.
 */
#include "resources/SymbolTable.h"

#include <QFile>

// Outside any namespace: the resource initialiser of a static library must be called from there.
static void initBundledIcons()
{
    // The argument is the base name of the .qrc file, written as an identifier and not as a
    // string, so the two must change together. The call also gives the linker a reference to the
    // resource object, which it could otherwise drop from a static library.
    Q_INIT_RESOURCE(resources);
}

namespace {

// Built on first access, in a thread-safe way. The braces are positional, so each row must follow
// the order of Entry's fields: symbol, theme name, bundled path. A symbol should occur once,
// because the lookup stops at the first match and a second row would never be reached.
Q_GLOBAL_STATIC_WITH_ARGS(const QList<SymbolTable::Entry>, s_table,
    ({
        {QStringLiteral("rectangle.on.rectangle.angled"), QString(),
            QStringLiteral(":/quorvelle/icons/rectangle.on.rectangle.angled.svg")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-default"),
            QStringLiteral(":/quorvelle/icons/checkmark.circle.fill.svg")},
        {QStringLiteral("doc.on.doc.fill"), QStringLiteral("edit-copy"),
            QStringLiteral(":/quorvelle/icons/doc.on.doc.fill.svg")},
        {QStringLiteral("exclamationmark.shield.fill"), QStringLiteral("security-low"),
            QStringLiteral(":/quorvelle/icons/exclamationmark.shield.fill.svg")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning"),
            QStringLiteral(":/quorvelle/icons/exclamationmark.triangle.fill.svg")},
        // The panel's own glyphs are one monochrome set that reads in both palettes: a theme's
        // full-colour search, clear, edit and add icons clash with it.
        {QStringLiteral("magnifyingglass"), QString(), QStringLiteral(":/quorvelle/icons/magnifyingglass.svg")},
        {QStringLiteral("curlybraces"), QString(), QStringLiteral(":/quorvelle/icons/curlybraces.svg")},
        {QStringLiteral("xmark.circle.fill"), QString(), QStringLiteral(":/quorvelle/icons/xmark.circle.fill.svg")},
        {QStringLiteral("square.and.pencil"), QString(), QStringLiteral(":/quorvelle/icons/square.and.pencil.svg")},
        {QStringLiteral("plus"), QString(), QStringLiteral(":/quorvelle/icons/plus.svg")},
        // The windows' glyphs, from the same set.
        {QStringLiteral("checkmark.shield.fill"), QString(),
            QStringLiteral(":/quorvelle/icons/checkmark.shield.fill.svg")},
        {QStringLiteral("arrow.down.circle.fill"), QString(),
            QStringLiteral(":/quorvelle/icons/arrow.down.circle.fill.svg")},
        {QStringLiteral("command"), QString(), QStringLiteral(":/quorvelle/icons/command.svg")},
        {QStringLiteral("books.vertical"), QString(), QStringLiteral(":/quorvelle/icons/books.vertical.svg")},
        {QStringLiteral("tray.and.arrow.down"), QString(), QStringLiteral(":/quorvelle/icons/tray.and.arrow.down.svg")},
        {QStringLiteral("house"), QString(), QStringLiteral(":/quorvelle/icons/house.svg")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QString(),
            QStringLiteral(":/quorvelle/icons/arrow.triangle.2.circlepath.svg")},
        {QStringLiteral("gearshape"), QString(), QStringLiteral(":/quorvelle/icons/gearshape.svg")},
        {QStringLiteral("ellipsis"), QString(), QStringLiteral(":/quorvelle/icons/ellipsis.svg")},
        {QStringLiteral("text.cursor"), QString(), QStringLiteral(":/quorvelle/icons/text.cursor.svg")},
        {QStringLiteral("textformat"), QString(), QStringLiteral(":/quorvelle/icons/textformat.svg")},
        // The library window's glyphs, in the same monochrome set.
        {QStringLiteral("tray.full"), QString(), QStringLiteral(":/quorvelle/icons/tray.full.svg")},
        {QStringLiteral("folder"), QString(), QStringLiteral(":/quorvelle/icons/folder.svg")},
        {QStringLiteral("tag"), QString(), QStringLiteral(":/quorvelle/icons/tag.svg")},
        {QStringLiteral("trash"), QString(), QStringLiteral(":/quorvelle/icons/trash.svg")},
        {QStringLiteral("doc.on.clipboard"), QString(), QStringLiteral(":/quorvelle/icons/doc.on.clipboard.svg")},
        {QStringLiteral("folder.badge.plus"), QString(), QStringLiteral(":/quorvelle/icons/folder.badge.plus.svg")},
        {QStringLiteral("plus.square.on.square"), QString(),
            QStringLiteral(":/quorvelle/icons/plus.square.on.square.svg")},
        {QStringLiteral("square.and.arrow.up"), QString(), QStringLiteral(":/quorvelle/icons/square.and.arrow.up.svg")},
    }))

void ensureResources()
{
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together, so later calls cost only a check. The lambda returns a value just to give the
    // static something to hold.
    static const bool done = [] {
        initBundledIcons();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

// Hands out the shared list without a copy. It does not register the resources; the two icon
// functions do that.
const QList<SymbolTable::Entry> &SymbolTable::table()
{
    return *s_table;
}

// A linear scan by exact, case-sensitive name. "doc.on.doc.fill" has the theme name "edit-copy",
// so the theme's icon is returned, or the SVG if the theme has none; "plus" has an empty theme
// name and gives its SVG whatever the theme.
QIcon SymbolTable::icon(const QString &symbol)
{
    ensureResources();
    for (const Entry &entry : table()) {
        if (entry.symbol != symbol)
            continue;
        const QIcon bundled(entry.bundledPath);
        if (entry.themeName.isEmpty())
            return bundled;
        return QIcon::fromTheme(entry.themeName, bundled);
    }
    // A null QIcon paints nothing, so a misspelt symbol shows as a blank and raises no error.
    return QIcon();
}

// This icon has no row in the table, so icon() called with the same name gives a null icon.
QIcon SymbolTable::applicationIcon()
{
    ensureResources();
    return QIcon::fromTheme(
        QStringLiteral("dev.orbin.Quorvelle"), QIcon(QStringLiteral(":/quorvelle/icons/dev.orbin.Quorvelle.svg")));
}

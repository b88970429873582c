#pragma once

#include <QIcon>
#include <QString>

#include <functional>

// The panel names its symbols by their design names ("magnifyingglass", "plus", ...). The
// application installs the one table that maps them to icon-theme names with bundled fallbacks;
// until it does, symbols are drawn as nothing.
namespace SymbolIcons {

using Provider = std::function<QIcon(const QString &symbolName)>;

void setProvider(Provider provider);
QIcon icon(const QString &symbolName);

} // namespace SymbolIcons

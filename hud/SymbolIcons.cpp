/*
 * Keeps one provider for the whole process, created empty on first use, and passes icon requests
 * to it.
 */
#include "hud/SymbolIcons.h"

namespace {

SymbolIcons::Provider &provider()
{
    static SymbolIcons::Provider instance;
    return instance;
}

} // namespace

void SymbolIcons::setProvider(Provider newProvider)
{
    provider() = std::move(newProvider);
}

QIcon SymbolIcons::icon(const QString &symbolName)
{
    return provider() ? provider()(symbolName) : QIcon();
}

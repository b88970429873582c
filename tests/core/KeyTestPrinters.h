#pragma once

#include "core/KeyCombo.h"

#include <QString>

#include <ostream>

// Readable failure messages for the key tests. Internal linkage, so that another folder's printer
// of the same type cannot clash with these.
static inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

static inline void PrintTo(const KeyCombo &combo, std::ostream *out)
{
    *out << "(" << combo.keyCode << ", 0x" << std::hex << combo.carbonModifiers << std::dec << ", \""
         << combo.keyLabel.toStdString() << "\")";
}

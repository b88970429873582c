#pragma once

#include "services/PasteboardBorrower.h"

// The borrower's answers when the clipboard answers at once (as the fake does unless told to
// hold its reads).
inline qint64 borrowNow(PasteboardBorrower &borrower)
{
    qint64 token = -1;
    borrower.borrow([&](qint64 t) { token = t; });
    return token;
}

inline std::optional<QString> currentTextNow(const PasteboardBorrower &borrower)
{
    std::optional<QString> text;
    borrower.currentText([&](std::optional<QString> t) { text = std::move(t); });
    return text;
}

#pragma once

#include <QtGlobal>

// One selected range of an editor, in UTF-16 offsets, half-open: [start, end).
struct TextSelection
{
    qsizetype start = 0;
    qsizetype end = 0;

    bool isEmpty() const { return start == end; }
    friend bool operator==(const TextSelection &, const TextSelection &) = default;
};

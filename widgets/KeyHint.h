#pragma once

#include <QString>

// One shortcut hint of the panel's footer: the key caps as shown and what the key does.
struct KeyHint
{
    QString key;
    QString label;

    friend bool operator==(const KeyHint &, const KeyHint &) = default;
};

#pragma once

#include <QMetaType>

// What the Quick Insert panel shows.
enum class HUDMode {
    launcher, // search field, results and preview
    scratchpad, // the scratchpad editor
    prompt, // the fill-in form of the current prompt
};

Q_DECLARE_METATYPE(HUDMode)

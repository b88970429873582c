#pragma once

#include <QString>
#include <QtGlobal>

// The two global shortcuts; the raw value is the grab's id.
enum class HotkeyAction : quint32 {
    toggleLauncher = 1,
    captureSelection = 2,
};

inline QString hotkeyActionName(HotkeyAction action)
{
    return action == HotkeyAction::toggleLauncher ? QStringLiteral("toggleLauncher")
                                                  : QStringLiteral("captureSelection");
}

inline size_t qHash(HotkeyAction action, size_t seed = 0)
{
    return ::qHash(quint32(action), seed);
}

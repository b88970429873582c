#pragma once

#include "platform/TerminalClasses.h"

#include <QRect>
#include <QString>

#include <optional>

class FrontWindowProvider;

// Where a paste is meant to go: the application in front, its active window and the window that
// holds the input focus, recorded before the panel shows and checked again before the paste.
struct InsertionTarget
{
    std::optional<qint64> pid;
    std::optional<quint64> window;
    std::optional<quint64> field;
    // From the window's WM_CLASS: terminals paste and copy with other keys.
    PasteStyle pasteStyle = PasteStyle::standard;
    QString applicationName;
    QString desktopId;

    // The target in front now; none when no client window is in front.
    static std::optional<InsertionTarget> current(FrontWindowProvider &windows);
    // Whether the same application, window and focus window are in front now.
    bool isCurrent(FrontWindowProvider &windows) const;
    // The frame of a window of the target, in logical virtual-desktop coordinates.
    static std::optional<QRect> elementFrame(FrontWindowProvider &windows, std::optional<quint64> element);

    friend bool operator==(const InsertionTarget &, const InsertionTarget &) = default;
};

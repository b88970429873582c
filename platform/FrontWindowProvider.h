#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The application in front, as the desktop reports it.
struct FrontWindow
{
    // The client window (the one carrying WM_STATE) that is active; 0 for none.
    quint64 window = 0;
    // The window holding the input focus (may be a child of `window`); 0 for none.
    quint64 focus = 0;
    std::optional<qint64> pid;
    QString wmInstance;
    QString wmClass;
    // The desktop entry's Name, else the WM_CLASS class, else the process's command name.
    QString name;
    // The desktop-file id, else the WM_CLASS class.
    QString desktopId;
};

class FrontWindowProvider
{
public:
    virtual ~FrontWindowProvider() = default;

    // None when no client window is in front (focus on the root window or nowhere).
    virtual std::optional<FrontWindow> current() = 0;
    // The window's frame in logical virtual-desktop coordinates, or none.
    virtual std::optional<QRect> frame(quint64 window) = 0;
    // Hands the input focus back to `focus` (inside the client `window`) only when it fell to the
    // root window or to no window, as happens when a popup closes without a window manager to
    // return it; focus on any other window is left where it is.
    virtual void restoreFocus(quint64 window, quint64 focus) = 0;
};

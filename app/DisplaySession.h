#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which display the application runs on. Quorvelle's shortcuts, pasting, capture and panel need
// X11: the xcb platform is chosen unless the user picked a platform, and a session without any
// X11 display is told so plainly instead of failing somewhere in the platform plugin.
namespace DisplaySession {

enum class Verdict {
    // The user chose a platform (QT_QPA_PLATFORM): it is left as it is.
    userChoice,
    // An X11 session.
    x11,
    // A Wayland session with an X11 server beside it (XWayland).
    waylandWithX11,
    // No X11 display at all: the application cannot run.
    noX11,
};

struct Choice
{
    Verdict verdict = Verdict::x11;
    // Whether QT_QPA_PLATFORM must be set to "xcb" before the application object is made.
    bool forceXcb = false;
    // For noX11: what the user is told; for waylandWithX11: the warning that is logged.
    QString message;
};

Choice choose(const QProcessEnvironment &environment);
// Applies the choice to this process's environment (before QApplication exists).
void apply(const Choice &choice);

} // namespace DisplaySession

/*
 * Decides from environment variables which Qt platform to run on and what to tell the user, then
 * writes that decision back to the environment. `choose` is free of side effects; `apply` changes
 * the process and has to run before the application object, because Qt reads the variable while
 * constructing it.
 */
#include "app/DisplaySession.h"

#include <cstdlib>

DisplaySession::Choice DisplaySession::choose(const QProcessEnvironment &environment)
{
    Choice choice;
    // A variable that is set but empty counts as unset, here and in the tests below.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) {
        choice.verdict = Verdict::userChoice;
        return choice;
    }
    // From here on xcb is requested for each verdict, `noX11` included.
    choice.forceXcb = true;
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"), Qt::CaseInsensitive)
            == 0;
    const bool hasX11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    if (!hasX11) {
        choice.verdict = Verdict::noX11;
        choice.message = wayland
            ? QStringLiteral(
                "Quorvelle needs an X11 session. This Wayland session offers no X11 display (DISPLAY is not "
                "set), so the global shortcuts, pasting at the cursor, selection capture and the Quick "
                "Insert panel cannot work. Log in to an X11 session, or turn on XWayland, and start "
                "Quorvelle again.")
            : QStringLiteral("Quorvelle needs an X11 display, and DISPLAY is not set. Start Quorvelle from an X11 "
                             "desktop session.");
        return choice;
    }
    if (wayland) {
        choice.verdict = Verdict::waylandWithX11;
        choice.message = QStringLiteral("This is a Wayland session: Quorvelle runs through XWayland, so its shortcuts, "
                                        "pasting and selection capture reach X11 applications only.");
        return choice;
    }
    choice.verdict = Verdict::x11;
    return choice;
}

void DisplaySession::apply(const Choice &choice)
{
    // The final 1 overwrites an existing value, which matters when the variable is present but
    // empty.
    if (choice.forceXcb)
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}

/*
 * Records the application, window and focus window in front, and later compares a fresh reading
 * with that record. Window ids of zero become none both times, so absence has one form.
 */
#include "services/InsertionTarget.h"

#include "platform/FrontWindowProvider.h"

namespace {

std::optional<quint64> nonZero(quint64 window)
{
    return window ? std::optional<quint64>(window) : std::nullopt;
}

} // namespace

std::optional<InsertionTarget> InsertionTarget::current(FrontWindowProvider &windows)
{
    const std::optional<FrontWindow> front = windows.current();
    if (!front)
        return std::nullopt;
    InsertionTarget target;
    target.pid = front->pid;
    target.window = nonZero(front->window);
    target.field = nonZero(front->focus);
    target.pasteStyle = TerminalClasses::pasteStyle(front->wmInstance, front->wmClass);
    target.applicationName = front->name;
    target.desktopId = front->desktopId;
    return target;
}

bool InsertionTarget::isCurrent(FrontWindowProvider &windows) const
{
    const std::optional<FrontWindow> front = windows.current();
    // The pid must match in every case, while a window or field recorded as none is skipped: with
    // no window and field 7, only the pid and field 7 are compared.
    if (!front || front->pid != pid)
        return false;
    if (window && nonZero(front->window) != window)
        return false;
    if (field && nonZero(front->focus) != field)
        return false;
    return true;
}

std::optional<QRect> InsertionTarget::elementFrame(FrontWindowProvider &windows, std::optional<quint64> element)
{
    if (!element)
        return std::nullopt;
    return windows.frame(*element);
}

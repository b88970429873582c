#pragma once

#include "platform/FrontWindowProvider.h"
#include "tests/support/CallLog.h"

// The front window is whatever the test sets; focus hand-backs are logged as "restoreFocus <window>".
// As on X11, the focus is handed back only when it fell to the root window or to none.
class FakeFrontWindowProvider final : public FrontWindowProvider
{
public:
    explicit FakeFrontWindowProvider(CallLog *log = nullptr)
        : m_log(log)
    {
    }

    std::optional<FrontWindow> current() override { return front; }
    std::optional<QRect> frame(quint64 window) override
    {
        if (front && front->window == window)
            return frameRect;
        return std::nullopt;
    }
    void restoreFocus(quint64 window, quint64) override
    {
        if (front && front->focus)
            return;
        if (m_log)
            m_log->record(QStringLiteral("restoreFocus %1").arg(window));
        if (m_lost && m_lost->window == window)
            front = m_lost;
        m_lost.reset();
    }

    // The input focus falls to the root window, as when a popup closes without a window manager.
    void focusFallsToRoot()
    {
        m_lost = front;
        front.reset();
    }

    static FrontWindow window(quint64 id, qint64 pid, const QString &wmClass = QStringLiteral("Editor"))
    {
        FrontWindow w;
        w.window = id;
        w.focus = id;
        w.pid = pid;
        w.wmInstance = wmClass.toLower();
        w.wmClass = wmClass;
        w.name = wmClass;
        w.desktopId = wmClass.toLower();
        return w;
    }

    std::optional<FrontWindow> front;
    std::optional<QRect> frameRect;

private:
    CallLog *m_log;
    std::optional<FrontWindow> m_lost;
};

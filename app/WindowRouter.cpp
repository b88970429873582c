#include "app/WindowRouter.h"

#include "kit/Logging.h"

#include <QWidget>

WindowRouter::WindowRouter(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

WindowRouter::~WindowRouter()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
}

void WindowRouter::registerWindow(const QString &id, Factory factory)
{
    m_factories.insert(id, std::move(factory));
}

bool WindowRouter::open(const QString &id, const QString &missingMessage, bool activate)
{
    QPointer<QWidget> &window = m_windows[id];
    if (!window) {
        const auto factory = m_factories.constFind(id);
        if (factory == m_factories.constEnd() || !*factory) {
            m_windows.remove(id);
            qCWarning(lcCoordinator).noquote() << missingMessage;
            return false;
        }
        window = (*factory)(m_services);
        if (!window) {
            m_windows.remove(id);
            qCWarning(lcCoordinator).noquote() << missingMessage;
            return false;
        }
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    if (activate)
        window->activateWindow();
    return true;
}

QWidget *WindowRouter::window(const QString &id) const
{
    return m_windows.value(id).data();
}

QList<QWidget *> WindowRouter::visibleWindows() const
{
    QList<QWidget *> visible;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window && window->isVisible())
            visible << window.data();
    }
    return visible;
}

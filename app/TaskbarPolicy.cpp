#include "app/TaskbarPolicy.h"

#include "core/AppSettings.h"
#include "platform/TaskbarPresence.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TaskbarPolicy::TaskbarPolicy(AppSettings &settings, TaskbarPresence &presence, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_presence(presence)
{
    connect(&m_settings, &AppSettings::showDockIconChanged, this, &TaskbarPolicy::applyToAll);
    qApp->installEventFilter(this);
}

TaskbarPolicy::~TaskbarPolicy()
{
    qApp->removeEventFilter(this);
}

void TaskbarPolicy::applyToAll()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // A window never shown has no native window yet; it gets the state when it shows.
        if (isOrdinaryWindow(*window) && window->testAttribute(Qt::WA_WState_Created))
            applyTo(*window);
    }
}

bool TaskbarPolicy::isOrdinaryWindow(const QWidget &widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool TaskbarPolicy::eventFilter(QObject *watched, QEvent *event)
{
    // Show comes before Qt maps the window, so the state is in place when the manager sees it.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (isOrdinaryWindow(*widget))
            applyTo(*widget);
    }
    return QObject::eventFilter(watched, event);
}

void TaskbarPolicy::applyTo(QWidget &window)
{
    m_presence.apply(quint64(window.winId()), m_settings.showDockIcon());
}

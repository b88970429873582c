#pragma once

#include <QObject>

class AppSettings;
class TaskbarPresence;
class QWidget;

// "Show in taskbar": our ordinary windows show in the taskbar and pager only while the setting
// asks for it. Applied to every open window on each change of the setting, and to each window as
// it shows; popups, tool tips and the tray's own windows are never in a taskbar anyway.
class TaskbarPolicy : public QObject
{
    Q_OBJECT
public:
    TaskbarPolicy(AppSettings &settings, TaskbarPresence &presence, QObject *parent = nullptr);
    ~TaskbarPolicy() override;

    // Every open ordinary window, now.
    void applyToAll();

    static bool isOrdinaryWindow(const QWidget &widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTo(QWidget &window);

    AppSettings &m_settings;
    TaskbarPresence &m_presence;
};

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class AppSettings;
class DirectPasteMonitor;
class QWidget;
class SnippetLibrary;
class UpdateService;
class WindowRequests;

// Opens the application's windows by id ("library", "welcome", "settings"). Each window is made
// once, on first ask, by the factory registered for its id; later asks raise the window that is
// open. A window is given only what it uses, never the coordinator. An id without a factory
// (a window not built yet) only logs the caller's message. Main thread only.
class WindowRouter : public QObject
{
    Q_OBJECT
public:
    static inline const QString libraryWindowId = QStringLiteral("library");
    static inline const QString welcomeWindowId = QStringLiteral("welcome");
    static inline const QString settingsWindowId = QStringLiteral("settings");

    // What a window may use; any of them may be null where the application has none.
    struct Services
    {
        SnippetLibrary *library = nullptr;
        WindowRequests *requests = nullptr;
        AppSettings *settings = nullptr;
        UpdateService *updates = nullptr;
        // Whether direct paste is possible (the onboarding view shows it).
        DirectPasteMonitor *directPaste = nullptr;
    };
    using Factory = std::function<QWidget *(const Services &services)>;

    explicit WindowRouter(Services services, QObject *parent = nullptr);
    ~WindowRouter() override;

    const Services &services() const { return m_services; }

    // Replaces an earlier factory of that id; an open window of that id stays until it is gone.
    void registerWindow(const QString &id, Factory factory);
    bool hasWindow(const QString &id) const { return m_factories.contains(id); }

    // Makes the window on first ask, shows and raises it; `activate` also gives it the focus.
    // Without a factory for the id, logs `missingMessage` and answers false.
    bool open(const QString &id, const QString &missingMessage, bool activate);
    // The window of that id while it exists, or null.
    QWidget *window(const QString &id) const;
    // Whether one of the windows made here is on screen (a second launch raises them then).
    QList<QWidget *> visibleWindows() const;

private:
    Services m_services;
    QHash<QString, Factory> m_factories;
    // A window may delete itself on close; the next ask then makes a new one.
    QHash<QString, QPointer<QWidget>> m_windows;
};

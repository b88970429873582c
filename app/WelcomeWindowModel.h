#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class WindowRequests;

// The welcome window's content: the three ways of working with their current shortcuts, the
// "Show welcome at launch" choice, and the commands of its buttons. Main thread only.
class WelcomeWindowModel : public QObject
{
    Q_OBJECT
public:
    struct Feature
    {
        QString symbol;
        QString title;
        QString description;
        QString shortcut;
    };

    struct Actions
    {
        std::function<void()> hideWelcome;
        std::function<void()> hidePanel;
        std::function<void()> openLibrary;
        std::function<void()> openSettings;
    };

    WelcomeWindowModel(AppSettings *settings, WindowRequests *requests, Actions actions, QObject *parent = nullptr);

    QList<Feature> features() const;
    bool showsAtLaunch() const;
    // Written to the settings file at once.
    void setShowsAtLaunch(bool show);

    void openLibrary();
    // Hides this window and the panel first, asks the library for a new snippet, then opens it.
    void newSnippet();
    void openSettings();

signals:
    void featuresChanged();
    void showsAtLaunchChanged();

private:
    AppSettings *m_settings;
    WindowRequests *m_requests;
    Actions m_actions;
};

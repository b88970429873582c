#pragma once

#include "app/WelcomeWindowModel.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The "welcome" window: the application's icon and name, two ways into the library, the three
// ways of working with their current shortcuts, the "Show welcome at launch" choice and the
// settings button. Shows its model; each control calls one command of it.
class WelcomeWindow : public QWidget
{
    Q_OBJECT
public:
    // `actions.hideWelcome` may stay empty: the window hides itself.
    WelcomeWindow(AppSettings *settings, WindowRequests *requests, WelcomeWindowModel::Actions actions,
        QWidget *parent = nullptr);

    WelcomeWindowModel &model() { return *m_model; }
    QPushButton *openLibraryButton() const { return m_openLibrary; }
    QPushButton *newSnippetButton() const { return m_newSnippet; }
    QCheckBox *showAtLaunchBox() const { return m_showAtLaunch; }
    QPushButton *settingsButton() const { return m_settings; }
    // The key caps as shown, top to bottom.
    QStringList shownShortcuts() const;

private:
    void showFeatures();

    WelcomeWindowModel *m_model = nullptr;
    QPushButton *m_openLibrary = nullptr;
    QPushButton *m_newSnippet = nullptr;
    QVBoxLayout *m_features = nullptr;
    QList<QLabel *> m_caps;
    QCheckBox *m_showAtLaunch = nullptr;
    QPushButton *m_settings = nullptr;
};

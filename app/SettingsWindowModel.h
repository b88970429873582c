#pragma once

#include "core/CaptureDestination.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class AppSettings;
class DirectPasteMonitor;
class UpdateService;
class WindowRequests;

// What the General and Permissions settings tabs show and do. Every value lives in the
// settings, the update service or the direct-paste monitor; a control shows it again after every
// change, its own edit included, so a value the service does not take (the inactive update
// service's automatic checks) springs back.
class SettingsWindowModel : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        AppSettings *settings = nullptr;
        // Read at each use: the application may hold another service later.
        std::function<UpdateService *()> updates;
        WindowRequests *requests = nullptr;
        DirectPasteMonitor *directPaste = nullptr;
        std::function<void()> openLibrary;
        // Shows a file selected in the file manager.
        std::function<void(const QString &path)> reveal;
        // Opens a web page in the browser.
        std::function<void(const QUrl &url)> openUrl;
        QString storeFile;
        // Where a check goes, named in the update footer.
        QString updateHost;
    };

    explicit SettingsWindowModel(Dependencies dependencies, QObject *parent = nullptr);

    AppSettings *settings() const { return m_dependencies.settings; }
    DirectPasteMonitor *directPaste() const { return m_dependencies.directPaste; }

    bool showsInTaskbar() const;
    void setShowsInTaskbar(bool show);
    bool showsWelcomeAtLaunch() const;
    void setShowsWelcomeAtLaunch(bool show);
    CaptureDestination captureDestination() const;
    void setCaptureDestination(CaptureDestination destination);
    static QString captureDestinationTitle(CaptureDestination destination);

    bool checksAutomatically() const;
    void setChecksAutomatically(bool enabled);
    bool canCheckForUpdates() const;
    void checkForUpdates();
    // "You have Quorvelle 1.4 (57). …", from the running build.
    QString updateFooter() const;

    void revealLibraryFile();

    bool isDirectPasteAvailable() const;
    QString directPasteStatus() const;
    // The guide page of the product's web site.
    void openDirectPasteGuide();
    static QUrl directPasteGuide();
    // Asks the library window for the onboarding sheet and brings it forward.
    void showSetupGuide();

signals:
    // Any value shown changed.
    void changed();

private:
    Dependencies m_dependencies;
};

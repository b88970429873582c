#pragma once

#include "services/DirectPasteMonitor.h"

#include <QObject>
#include <QString>

#include <functional>

class AppSettings;

// The first-run guide's state: the practice search over one sample snippet, its result field,
// the direct-paste state (followed only while the guide is on screen) and the closing button.
// The presenter records that onboarding was completed when the guide closes. Main thread only.
class OnboardingModel : public QObject
{
    Q_OBJECT
public:
    struct Actions
    {
        // Closes the guide (the presenter's sheet).
        std::function<void()> dismiss;
        // Opens the page on how direct paste is enabled.
        std::function<void()> showDirectPasteHelp;
    };

    // The sample the library window gives.
    static QString defaultSample();

    OnboardingModel(AppSettings *settings, DirectPasteMonitor *directPaste, QString sample, Actions actions,
        QObject *parent = nullptr);
    ~OnboardingModel() override;

    const QString &sample() const { return m_sample; }
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    const QString &practiceText() const { return m_practiceText; }
    void setPracticeText(const QString &text);

    // True for an empty query, else whether the sample contains it, ignoring case. Not trimmed.
    bool matchesPractice() const;
    // Replaces the practice result with the sample while the query matches.
    void insertPractice();

    bool isDirectPasteAvailable() const { return m_available; }
    // "Done" with direct paste, "Continue without access" without.
    QString closeButtonText() const;
    // "Open Quick Insert from any app with Alt+Space."
    QString launcherHint() const;

    // While visible the direct-paste state is followed.
    void setVisible(bool visible);
    void close();
    void showDirectPasteHelp();

signals:
    void queryChanged();
    void practiceTextChanged();
    void directPasteChanged();
    void launcherHotkeyChanged();

private:
    void refreshDirectPaste();

    AppSettings *m_settings;
    DirectPasteMonitor *m_directPaste;
    QString m_sample;
    Actions m_actions;
    QString m_query;
    QString m_practiceText;
    bool m_available = false;
    DirectPasteMonitor::Watcher m_watcher;
};

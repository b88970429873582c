#pragma once

#include "widgets/OnboardingModel.h"

#include <QDialog>

class DirectPasteStatusView;
class QLabel;
class QLineEdit;
class QPushButton;

// The first-run guide, a dialog over its own model: a welcome header, a practice field for Quick
// Insert on a sample, the direct-paste state with the way to enable it, and the closing button.
// The presenter shows it window-modal with open() and records, on finished(), that onboarding
// was completed, whichever way it closed.
class OnboardingView : public QDialog
{
    Q_OBJECT
public:
    OnboardingView(AppSettings *settings, DirectPasteMonitor *directPaste, const QString &sample,
        std::function<void()> showDirectPasteHelp, QWidget *parent = nullptr);

    OnboardingModel &model() { return m_model; }
    QLineEdit *searchField() const { return m_search; }
    QLineEdit *resultField() const { return m_result; }
    QPushButton *sampleButton() const { return m_sampleButton; }
    QLabel *noMatches() const { return m_noMatches; }
    QPushButton *helpButton() const { return m_help; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showQuery();
    void showDirectPaste();

    OnboardingModel m_model;
    QLineEdit *m_search = nullptr;
    QPushButton *m_sampleButton = nullptr;
    QLabel *m_noMatches = nullptr;
    QLineEdit *m_result = nullptr;
    QLabel *m_hint = nullptr;
    DirectPasteStatusView *m_status = nullptr;
    QLabel *m_explanation = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_close = nullptr;
};

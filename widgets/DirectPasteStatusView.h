#pragma once

#include "services/DirectPasteMonitor.h"

#include <QWidget>

class QLabel;

// One line that says whether direct paste is possible, kept current once a second while it is
// on screen (and only then).
class DirectPasteStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit DirectPasteStatusView(DirectPasteMonitor *monitor, QWidget *parent = nullptr);

    static QString text(bool available);
    static QString symbol(bool available);

    QString shownText() const;
    void setTextFont(const QFont &font);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showState();

    DirectPasteMonitor *m_monitor;
    DirectPasteMonitor::Watcher m_watcher;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};

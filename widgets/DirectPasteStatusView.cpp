/*
 * Shows an icon and a short text for the availability of direct paste. showState() sets both from
 * the monitor, and runs at construction, on the monitor's signal, on a font change and whenever
 * the view is shown. Between show and hide the view holds a watcher from the monitor. A null
 * monitor is allowed and reads as unavailable.
 */
#include "widgets/DirectPasteStatusView.h"

#include "resources/SymbolTable.h"

#include <QHBoxLayout>
#include <QLabel>

DirectPasteStatusView::DirectPasteStatusView(DirectPasteMonitor *monitor, QWidget *parent)
    : QWidget(parent)
    , m_monitor(monitor)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_icon = new QLabel(this);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    layout->addStretch(1);
    if (m_monitor)
        connect(m_monitor, &DirectPasteMonitor::availableChanged, this, &DirectPasteStatusView::showState);
    showState();
}

QString DirectPasteStatusView::text(bool available)
{
    return available ? tr("Direct paste available") : tr("Direct paste unavailable");
}

QString DirectPasteStatusView::symbol(bool available)
{
    return available ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("exclamationmark.shield.fill");
}

QString DirectPasteStatusView::shownText() const
{
    return m_text->text();
}

void DirectPasteStatusView::setTextFont(const QFont &font)
{
    m_text->setFont(font);
    // The icon is sized from the text's font, so it has to be drawn again.
    showState();
}

void DirectPasteStatusView::showState()
{
    const bool available = m_monitor && m_monitor->isAvailable();
    m_text->setText(text(available));
    const int size = QFontMetrics(m_text->font()).height();
    m_icon->setPixmap(SymbolTable::icon(symbol(available)).pixmap(size, size));
    setAccessibleName(text(available));
}

void DirectPasteStatusView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_monitor)
        m_watcher = m_monitor->watch();
    // The text may date from before the view was hidden, so it is set again.
    showState();
}

void DirectPasteStatusView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Assigning an empty watcher gives up the one held since the view was shown.
    m_watcher = {};
}

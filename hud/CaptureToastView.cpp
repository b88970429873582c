/*
 * The toast window mirrors a ToastModel: either change signal refreshes both the icon and the
 * text, and the layout then resizes the window to fit. Painting draws the shadow and the capsule
 * behind the two labels, inside a transparent margin. The model is held by reference and must
 * outlive the view.
 */
#include "hud/CaptureToastView.h"

#include "resources/SymbolTable.h"
#include "hud/ToastModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
// Transparent room around the capsule for the shadow, which reaches at most 4 pixels sideways and
// 6 below; the layout margins and the painting must both use it.
constexpr int outerPadding = 14;
} // namespace

CaptureToastView::CaptureToastView(ToastModel &model, QWidget *parent)
    : QWidget(
        parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_model(model)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("CaptureToastView"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(outerPadding + 16, outerPadding + 10, outerPadding + 16, outerPadding + 10);
    layout->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(16, 16);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
    QFont font = m_text->font();
    font.setWeight(QFont::Medium);
    m_text->setFont(font);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    // The window follows the layout's size hint, so it grows and shrinks with the message and
    // cannot be resized by other means.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(&m_model, &ToastModel::messageChanged, this, &CaptureToastView::update);
    connect(&m_model, &ToastModel::systemImageChanged, this, &CaptureToastView::update);
    update();
}

QString CaptureToastView::text() const
{
    return m_text->text();
}

// Hides QWidget::update(), so a plain update() inside this class reloads the content; a mere
// repaint needs the qualified call at the end.
void CaptureToastView::update()
{
    // The message may name a file or hold pushed text: never rich text, one line.
    QString line = m_model.message();
    // Each break becomes one space, so the length is unchanged: "a\nb" reads "a b", and "\r\n"
    // leaves two spaces.
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    m_text->setText(line);
    const QIcon icon = SymbolTable::icon(m_model.systemImage());
    m_icon->setPixmap(icon.pixmap(16, 16));
    // A hidden label takes no room in the layout, so text without a symbol does not start after an
    // empty gap.
    m_icon->setVisible(!icon.isNull());
    QWidget::update();
}

void CaptureToastView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
    // Half the height makes both ends semicircles, whatever height the font gives.
    const qreal radius = capsule.height() / 2;
    // A soft shadow under the capsule, drawn by hand: toasts are often shown without a compositor.
    for (int i = 1; i <= 4; ++i) {
        // The alpha falls from 11 to 8, 5 and 2 as the shapes grow; they overlap, so the shadow is
        // darkest next to the capsule. The offset of 2 in the rectangle shifts it downwards.
        QColor shadow(0, 0, 0, 14 - i * 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(capsule.adjusted(-i, -i + 2, i, i + 2), radius + i, radius + i);
    }
    QColor fill = palette().color(QPalette::Window);
    fill.setAlpha(245);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlpha(40);
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    // The half-pixel inset keeps the 1-pixel border, which is centred on the outline, inside the
    // capsule.
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

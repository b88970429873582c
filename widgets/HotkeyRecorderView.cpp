#include "widgets/HotkeyRecorderView.h"

#include "platform/KeyCodes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>

namespace {

constexpr quint64 fourModifierFlags
    = KeyCombo::shiftFlag | KeyCombo::controlFlag | KeyCombo::optionFlag | KeyCombo::commandFlag;

// Keys that only change the state of others. X11 counts Caps Lock and Num Lock among them
// (Lock and Mod2), and hot-key grabs ignore both.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// A label becomes a button text: "&" would otherwise mark a mnemonic.
QString buttonText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

HotkeyRecorderView::HotkeyRecorderView(QWidget *parent)
    : QPushButton(parent)
    , m_beep([] { QApplication::beep(); })
{
    // The monospaced variant at the size of the body text.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (this->font().pointSizeF() > 0)
        font.setPointSizeF(this->font().pointSizeF());
    else if (this->font().pixelSize() > 0)
        font.setPixelSize(this->font().pixelSize());
    setFont(font);
    setMinimumWidth(120);
    connect(this, &QPushButton::clicked, this, &HotkeyRecorderView::toggleRecording);
    refresh();
}

HotkeyRecorderView::~HotkeyRecorderView()
{
    // Leaving while recording must give the hot keys back.
    stopRecording();
}

void HotkeyRecorderView::setCombo(const KeyCombo &combo)
{
    m_combo = combo;
    refresh();
}

void HotkeyRecorderView::setOnRecordingChange(std::function<void(bool)> onRecordingChange)
{
    m_onRecordingChange = std::move(onRecordingChange);
}

void HotkeyRecorderView::setBeep(std::function<void()> beep)
{
    m_beep = std::move(beep);
}

void HotkeyRecorderView::toggleRecording()
{
    if (m_isRecording)
        stopRecording();
    else
        startRecording();
}

void HotkeyRecorderView::startRecording()
{
    // A second start would report twice and stack filters.
    if (m_isRecording)
        return;
    m_isRecording = true;
    refresh();
    if (m_onRecordingChange)
        m_onRecordingChange(true);
    if (!m_isFiltering) {
        qApp->installEventFilter(this);
        m_isFiltering = true;
    }
    // The keyboard itself, so that a combination another client has grabbed reaches us too and
    // can be recorded (its refusal is then shown when it is registered).
    if (isVisible())
        grabKeyboard();
}

void HotkeyRecorderView::stopRecording()
{
    if (m_isRecording)
        releaseKeyboard();
    if (m_isFiltering) {
        qApp->removeEventFilter(this);
        m_isFiltering = false;
    }
    if (!m_isRecording)
        return;
    m_isRecording = false;
    refresh();
    if (m_onRecordingChange)
        m_onRecordingChange(false);
}

void HotkeyRecorderView::handleRecordingKey(const QKeyEvent &event)
{
    if (isModifierKey(event.key()))
        return;
    const quint64 flags = KeyCombo::modifierFlagsFrom(event.modifiers());
    // The stored code names the key's place, whatever the layout makes it type.
    const std::optional<quint32> keyCode = KeyCodes::fromXKeycode(event.nativeScanCode());
    if (!keyCode) {
        m_beep();
        return;
    }
    if (*keyCode == KeyCodes::escape && (flags & fourModifierFlags) == 0) {
        stopRecording();
        return;
    }
    // The label names the place too: what the key types on a US layout, as the default shortcuts'
    // labels do, so Shift or an AZERTY digit row ("&" for 1) cannot change it.
    const std::optional<KeyCombo> combo
        = KeyCombo::fromKeyPress(quint16(*keyCode), KeyCodes::usCharacter(*keyCode), flags);
    if (!combo) {
        m_beep();
        return;
    }
    m_combo = *combo;
    refresh();
    emit comboChanged(m_combo);
    stopRecording();
}

bool HotkeyRecorderView::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_isRecording)
        return QPushButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override keeps the key from triggering a shortcut; the key press that
        // follows is taken below.
        event->accept();
        return true;
    case QEvent::KeyPress:
        event->accept();
        handleRecordingKey(*static_cast<QKeyEvent *>(event));
        return true;
    default:
        return QPushButton::eventFilter(watched, event);
    }
}

void HotkeyRecorderView::hideEvent(QHideEvent *event)
{
    stopRecording();
    QPushButton::hideEvent(event);
}

void HotkeyRecorderView::refresh()
{
    // The label is shown as it is, never translated: a shortcut or the recording prompt.
    const QString shown = m_isRecording ? QStringLiteral("Type shortcut…") : m_combo.displayString();
    setText(buttonText(shown));
    setToolTip(m_isRecording ? tr("Press Esc to cancel") : tr("Click, then press the new shortcut"));
    setAccessibleName(m_isRecording ? tr("Recording shortcut") : tr("Shortcut %1").arg(m_combo.displayString()));
}

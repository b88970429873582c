/*
 * Drives each showing of the floating panel and routes its key-downs. show() asks for the anchor,
 * resets the model, then places and shows the window; hide() runs the closing callbacks once,
 * whether the owner calls it or the panel hides by itself. Keys go from the panel through
 * handleKey() to the model, and a command found there goes on to the owner's callback. The static
 * functions hold the placement arithmetic and touch no state.
 */
#include "hud/HUDController.h"

#include "hud/AccessibilityAnnouncer.h"
#include "hud/FloatingHUDPanel.h"
#include "hud/HUDModel.h"

#include <QCursor>
#include <QPointer>

HUDController::HUDController(HUDModel &model, QWidget *content, Perform onCommand, QObject *parent)
    : HUDController(
        model, content, std::move(onCommand), AccessibilityAnnouncer::live(), [] { return QCursor::pos(); },
        &ScreenGeometry::current, parent)
{
}

HUDController::HUDController(HUDModel &model, QWidget *content, Perform onCommand, AccessibilityAnnouncer &announcer,
    MouseLocation mouse, ScreenList screens, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_onCommand(std::move(onCommand))
    , m_announcer(announcer)
    , m_mouse(std::move(mouse))
    , m_screens(std::move(screens))
    , m_panel(std::make_unique<FloatingHUDPanel>())
{
    m_panel->setContent(content);
    QPointer<HUDController> self(this);
    m_panel->keyHandler = [self](const HUDKeyPress &press) { return self && self->handleKey(press); };
    // Auto-repeats are not offered, so holding a hot key triggers it once.
    m_panel->hotkeyHandler = [self](const HUDKeyPress &press) {
        return self && self->hotkeyHandler && !press.isAutoRepeat
            && self->hotkeyHandler(press.keyCode, press.modifierFlags);
    };
    m_panel->onHidden = [self] {
        if (self)
            self->hide();
    };
}

HUDController::~HUDController()
{
    // The panel is destroyed after this body, while the QPointer in its callbacks is still set; a
    // hide during that destruction would otherwise run hide() on a half-destroyed controller.
    m_panel->onHidden = nullptr;
}

void HUDController::show(HUDMode mode)
{
    const std::optional<QRect> anchor = onWillShow ? onWillShow() : std::nullopt;
    m_panel->setWindowTitle(mode == HUDMode::scratchpad ? tr("Scratchpad") : tr("Quick Insert"));
    m_model.present(mode);
    placePanel(anchor);
    // Set before the window appears, because hide() ignores calls while the flag is false.
    m_isVisible = true;
    m_panel->show();
    m_panel->raise();
}

void HUDController::hide()
{
    if (!m_isVisible || m_isHiding)
        return;
    m_isHiding = true;
    // Cleared before the callbacks, so they see the panel as hidden and a show() made from
    // onDidHide keeps its own true.
    m_isVisible = false;
    // Hiding re-enters through the panel's onHidden; the guard makes that call do nothing.
    m_panel->hide();
    if (restoreFocus)
        restoreFocus();
    if (onDidHide)
        onDidHide();
    m_isHiding = false;
}

bool HUDController::handleKey(const HUDKeyPress &press)
{
    const KeyDisposition disposition = m_model.command(press.keyCode, press.modifierFlags, press.isAutoRepeat);
    switch (disposition.kind) {
    case KeyDisposition::Kind::pass:
        return false;
    case KeyDisposition::Kind::swallow:
        return true;
    case KeyDisposition::Kind::command:
        break;
    }
    // Read after command(), which may settle a pending ranking and reset the selection, so a
    // difference found below comes from the command.
    const auto before = m_model.selectedSnippet();
    const std::optional<QUuid> beforeID = before ? std::optional(before->id) : std::nullopt;
    QPointer<FloatingHUDPanel> panel(m_panel.get());
    m_onCommand(disposition.command);
    if (disposition.command.kind == HUDCommand::Kind::moveSelection) {
        const auto after = m_model.selectedSnippet();
        const std::optional<QUuid> afterID = after ? std::optional(after->id) : std::nullopt;
        if (afterID != beforeID) {
            if (const auto text = m_model.selectionAnnouncement())
                m_announcer.announce(panel, *text, AccessibilityAnnouncer::mediumPriority);
        }
    }
    return true;
}

std::optional<int> HUDController::screenIndex(const QList<QRect> &frames, std::optional<QRect> anchor, QPoint mouse)
{
    if (frames.isEmpty())
        return std::nullopt;
    auto mouseScreen = [&]() -> std::optional<int> {
        for (int i = 0; i < frames.size(); ++i) {
            if (frames.at(i).contains(mouse))
                return i;
        }
        return std::nullopt;
    };
    if (anchor) {
        QList<qint64> areas;
        qint64 max = 0;
        for (const QRect &frame : frames) {
            const QRect overlap = frame.intersected(*anchor);
            // With two 1920x1080 screens side by side, an 800x600 anchor at x 1500, y 100 covers
            // 420x600 = 252000 on the left and 380x600 = 228000 on the right, so the left one
            // wins.
            const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
            areas.append(area);
            max = std::max(max, area);
        }
        if (max > 0) {
            if (const auto m = mouseScreen(); m && areas.at(*m) == max)
                return *m;
            return int(areas.indexOf(max));
        }
    }
    return mouseScreen().value_or(0);
}

// A 700x500 panel in a 1920x1080 frame at 0,0 gets x = 960 - 350 = 610 and y = 540 - 250 - 108 =
// 182. At 1200 high it gets y = -120: the bottom is flush and the top is cut off.
QPoint HUDController::panelOrigin(const QRect &visible, QSize size)
{
    const qreal midX = visible.x() + visible.width() / 2.0;
    const qreal midY = visible.y() + visible.height() / 2.0;
    const qreal x = std::max<qreal>(visible.x(), midX - size.width() * 0.5);
    const qreal preferredTop = midY - size.height() * 0.5 - visible.height() * 0.1;
    // The bottom edge wins when the panel is taller than the visible frame.
    const qreal y
        = std::min<qreal>(visible.y() + visible.height() - size.height(), std::max<qreal>(visible.y(), preferredTop));
    return QPoint(qRound(x), qRound(y));
}

void HUDController::placePanel(std::optional<QRect> anchor)
{
    const QList<ScreenGeometry> screens = m_screens();
    QList<QRect> frames;
    for (const ScreenGeometry &screen : screens)
        frames.append(screen.frame);
    const auto index = screenIndex(frames, anchor, m_mouse());
    if (!index)
        return;
    // The screen is chosen by full frames but the position by the available area; both lists share
    // one order.
    m_panel->move(panelOrigin(screens.at(*index).available, m_panel->size()));
}

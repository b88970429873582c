#pragma once

#include "hud/HUDKeyPress.h"
#include "hud/HUDMode.h"
#include "hud/ScreenGeometry.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class AccessibilityAnnouncer;
class FloatingHUDPanel;
class HUDModel;
struct HUDCommand;
class QWidget;

// Owns the floating panel and its content, shows it in a mode at the right place, hides it
// exactly once per showing, and turns key-downs into commands for the panel's owner.
// Visibility is a flag of its own: Qt has already cleared isVisible() inside hideEvent, and a
// popup closes itself on an outside click.
class HUDController : public QObject
{
    Q_OBJECT

public:
    using Perform = std::function<void(const HUDCommand &)>;
    using MouseLocation = std::function<QPoint()>;
    using ScreenList = std::function<QList<ScreenGeometry>()>;

    // `content` is the root view over the same model; the panel takes it over.
    HUDController(HUDModel &model, QWidget *content, Perform onCommand, QObject *parent = nullptr);
    HUDController(HUDModel &model, QWidget *content, Perform onCommand, AccessibilityAnnouncer &announcer,
        MouseLocation mouse, ScreenList screens, QObject *parent = nullptr);
    ~HUDController() override;

    // Asked at the start of every show: the frame of the focused window of the application in
    // front, in Qt's logical virtual-desktop coordinates, or none.
    std::function<std::optional<QRect>()> onWillShow;
    // Called once after each hide.
    std::function<void()> onDidHide;
    // Called right after the window went away and before onDidHide: hands the input focus back
    // to the recorded window when it fell to the root window or to none (no or a non-EWMH window
    // manager can leave it there); a focus on another window stays where it is.
    std::function<void()> restoreFocus;
    // Offered every key-down before the key table: the registered global hot keys, which do
    // not fire while the panel holds its grab. Answers true when it handled the key.
    std::function<bool(quint16 keyCode, quint64 modifierFlags)> hotkeyHandler;

    HUDModel &model() { return m_model; }
    FloatingHUDPanel &panel() { return *m_panel; }
    bool isVisible() const { return m_isVisible; }

    void show(HUDMode mode);
    void hide();
    bool handleKey(const HUDKeyPress &press);
    void placePanel(std::optional<QRect> anchor);

    // Which screen the panel goes on: the one the anchor overlaps most (ties to the mouse's
    // screen, else the earliest); without an anchor or overlap, the mouse's screen, else the first.
    static std::optional<int> screenIndex(const QList<QRect> &frames, std::optional<QRect> anchor, QPoint mouse);
    // Centred horizontally, raised a tenth of the visible height above the centre, kept inside.
    static QPoint panelOrigin(const QRect &visible, QSize size);

private:
    HUDModel &m_model;
    Perform m_onCommand;
    AccessibilityAnnouncer &m_announcer;
    MouseLocation m_mouse;
    ScreenList m_screens;
    std::unique_ptr<FloatingHUDPanel> m_panel;
    bool m_isVisible = false;
    bool m_isHiding = false;
};

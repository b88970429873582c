#pragma once

#include "hud/HUDKeyPress.h"

#include <QWidget>

#include <functional>

// The Quick Insert panel's window: a frameless Qt::Popup, that is an override-redirect window
// with a keyboard grab, so the application underneath keeps its X input focus and is never
// deactivated. One key filter sees every key-down aimed at the panel before any child does.
class FloatingHUDPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize panelSize {720, 440};

    // Consulted for every key-down; true consumes the event.
    using KeyHandler = std::function<bool(const HUDKeyPress &press)>;

    explicit FloatingHUDPanel(QWidget *parent = nullptr);
    ~FloatingHUDPanel() override;

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // The registered global hot keys do not fire while the panel's grab is held, so they are
    // offered here first.
    KeyHandler hotkeyHandler;
    KeyHandler keyHandler;
    // Called whenever the window was hidden, also when Qt closed the popup itself (a click
    // outside it).
    std::function<void()> onHidden;

    bool isComposing() const { return m_composing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isOurs(QObject *object) const;

    QWidget *m_content = nullptr;
    bool m_composing = false;
    bool m_filtering = false;
};

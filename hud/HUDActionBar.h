#pragma once

#include "hud/HUDCommand.h"

#include <QWidget>

#include <functional>

class HUDFooterView;
class HUDModel;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class ScratchpadController;
class ShortcutButton;

// The bar at the bottom of the panel: a button that switches or leaves the mode, an Actions
// menu or the prompt's key hints, the primary button and the close button. Every control sends
// one command; the caps printed on them name the keys that send the same command.
class HUDActionBar : public QWidget
{
    Q_OBJECT

public:
    using Perform = std::function<void(const HUDCommand &)>;

    HUDActionBar(HUDModel &model, ScratchpadController &scratchpad, Perform perform, QWidget *parent = nullptr);

    ShortcutButton *modeButton() const { return m_mode; }
    QPushButton *actionsButton() const { return m_actions; }
    QList<QAction *> actions() const;
    QLabel *scopeLabel() const { return m_scope; }
    HUDFooterView *footer() const { return m_footer; }
    ShortcutButton *primaryButton() const { return m_primary; }
    QToolButton *closeButton() const { return m_close; }

    void refresh();

private:
    HUDModel &m_model;
    ScratchpadController &m_scratchpad;
    Perform m_perform;
    ShortcutButton *m_mode = nullptr;
    QPushButton *m_actions = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_first = nullptr;
    QAction *m_second = nullptr;
    QLabel *m_scope = nullptr;
    HUDFooterView *m_footer = nullptr;
    ShortcutButton *m_primary = nullptr;
    QToolButton *m_close = nullptr;
};

#pragma once

#include "hud/HUDCommand.h"

#include <QWidget>

#include <functional>

class HUDActionBar;
class HUDModel;
class QStackedWidget;
class QuickLauncherView;
class ScratchpadController;
class ScratchpadHUDView;
class VariablePromptView;

// The whole content of the panel: the current mode's view, a divider and the action bar, on a
// rounded background. It holds no state; every control sends a command through `perform`.
class HUDRootView : public QWidget
{
    Q_OBJECT

public:
    using Perform = std::function<void(const HUDCommand &)>;

    HUDRootView(HUDModel &model, ScratchpadController &scratchpad, Perform perform, QWidget *parent = nullptr);

    QuickLauncherView *launcher() const { return m_launcher; }
    ScratchpadHUDView *scratchpadView() const { return m_scratchpad; }
    VariablePromptView *promptView() const { return m_prompt; }
    HUDActionBar *actionBar() const { return m_actionBar; }
    QWidget *currentContent() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void syncMode();
    void syncPrompt();

    HUDModel &m_model;
    Perform m_perform;
    QStackedWidget *m_stack = nullptr;
    QuickLauncherView *m_launcher = nullptr;
    ScratchpadHUDView *m_scratchpad = nullptr;
    QWidget *m_promptHolder = nullptr;
    VariablePromptView *m_prompt = nullptr;
    HUDActionBar *m_actionBar = nullptr;
};

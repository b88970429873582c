/*
 * Builds the panel's content once and then follows the model by signals: a mode change turns the
 * page of a widget stack, and a prompt or paste-availability change replaces the prompt view. The
 * launcher and scratchpad views stay for the life of the root, while prompt views come and go
 * inside a fixed holder page.
 */
#include "hud/HUDRootView.h"

#include "hud/FloatingHUDPanel.h"
#include "hud/HUDActionBar.h"
#include "hud/HUDModel.h"
#include "hud/QuickLauncherView.h"
#include "hud/ScratchpadHUDView.h"
#include "widgets/HUDStyle.h"
#include "widgets/VariablePrompt.h"
#include "widgets/VariablePromptView.h"

#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

HUDRootView::HUDRootView(HUDModel &model, ScratchpadController &scratchpad, Perform perform, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_perform(std::move(perform))
{
    setObjectName(QStringLiteral("HUDRootView"));
    setFixedSize(FloatingHUDPanel::panelSize);
    auto *layout = new QVBoxLayout(this);
    // One pixel stays free on each side so that the children don't cover the border drawn by
    // paintEvent().
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_stack = new QStackedWidget(this);
    m_launcher = new QuickLauncherView(m_model, m_perform, m_stack);
    m_scratchpad = new ScratchpadHUDView(
        m_model, scratchpad, [this] { m_perform(HUDCommand::of(HUDCommand::Kind::copyScratchpadDraft)); }, m_stack);
    m_promptHolder = new QWidget(m_stack);
    auto *holderLayout = new QVBoxLayout(m_promptHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_launcher);
    m_stack->addWidget(m_scratchpad);
    m_stack->addWidget(m_promptHolder);
    layout->addWidget(m_stack, 1);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));
    m_actionBar = new HUDActionBar(m_model, scratchpad, m_perform, this);
    layout->addWidget(m_actionBar);

    connect(&m_model, &HUDModel::modeChanged, this, &HUDRootView::syncMode);
    connect(&m_model, &HUDModel::promptChanged, this, &HUDRootView::syncPrompt);
    // The prompt view receives promptCopiesOutput() at construction, so a change of paste
    // availability builds a new view.
    connect(&m_model, &HUDModel::pasteAvailableChanged, this, &HUDRootView::syncPrompt);
    syncPrompt();
    syncMode();
}

QWidget *HUDRootView::currentContent() const
{
    return m_stack->currentWidget();
}

void HUDRootView::syncMode()
{
    switch (m_model.mode()) {
    case HUDMode::launcher:
        m_stack->setCurrentWidget(m_launcher);
        break;
    case HUDMode::scratchpad:
        m_stack->setCurrentWidget(m_scratchpad);
        break;
    case HUDMode::prompt:
        m_stack->setCurrentWidget(m_promptHolder);
        break;
    }
}

void HUDRootView::syncPrompt()
{
    // Every prompt gets a view of its own, with fresh focus state.
    delete m_prompt;
    // Without this, promptView() would return a deleted view whenever the model has no prompt.
    m_prompt = nullptr;
    if (const auto &prompt = m_model.prompt()) {
        m_prompt = new VariablePromptView(prompt, m_model.promptCopiesOutput(), m_promptHolder);
        m_promptHolder->layout()->addWidget(m_prompt);
        // A child added under a parent already on screen is not visible at once; under a hidden
        // holder it appears together with the holder.
        if (m_promptHolder->isVisible())
            m_prompt->show();
    }
}

void HUDRootView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.18);
    painter.setPen(QPen(border, 1));
    painter.setBrush(HUDStyle::panelBackground(palette()));
    const qreal radius = HUDStyle::panelCornerRadius;
    // The half-pixel inset keeps the 1-pixel stroke inside the widget: at a width of 600 the
    // outline runs from 0.5 to 599.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

/*
 * The bar at the panel's edge offers the commands that fit the current mode: launcher, scratchpad
 * or prompt. Its widgets are created once, and refresh() sets their texts, key caps, visibility
 * and enabled state from the model and the scratchpad whenever one of these signals a change.
 * Clicks do not alter the model here; they are turned into a HUDCommand and handed to the perform
 * callback. The handlers look up the mode when clicked, so their choice of command and the titles
 * set in refresh() have to be changed together.
 */
#include "hud/HUDActionBar.h"

#include "core/KeyCaps.h"
#include "core/ScratchpadController.h"
#include "hud/HUDFooterView.h"
#include "hud/HUDModel.h"
#include "kit/Unicode.h"
#include "widgets/HUDStyle.h"
#include "widgets/ShortcutButton.h"
#include "widgets/VariablePrompt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

using Kind = HUDCommand::Kind;

// A menu entry with its key cap in the shortcut column ("\t" separates them in a QMenu).
QString menuText(const QString &title, const QString &cap = {})
{
    // A single "&" in a menu text marks a mnemonic and would disappear; doubled, it is shown as
    // written. The cap is appended after this step, unescaped.
    QString text = title;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return cap.isEmpty() ? text : text + QLatin1Char('\t') + cap;
}

} // namespace

HUDActionBar::HUDActionBar(HUDModel &model, ScratchpadController &scratchpad, Perform perform, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_scratchpad(scratchpad)
    , m_perform(std::move(perform))
{
    setObjectName(QStringLiteral("HUDActionBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);

    // Title and key cap start empty and are filled by the refresh() that ends the constructor.
    m_mode = new ShortcutButton(QString(), QString(), this);
    layout->addWidget(m_mode);

    m_menu = new QMenu(this);
    // The same two actions serve the launcher and the scratchpad; only their text and the command
    // they send differ by mode.
    m_first = m_menu->addAction(QString());
    m_second = m_menu->addAction(QString());
    m_actions = new QPushButton(tr("Actions"), this);
    m_actions->setMenu(m_menu);
    // A click leaves the keyboard focus where it is, so typing can go on in the field that had it.
    m_actions->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_actions);

    m_scope = new QLabel(tr("Selection or all text"), this);
    m_scope->setTextFormat(Qt::PlainText);
    m_scope->setFont(HUDStyle::caption(font()));
    HUDStyle::setSecondary(m_scope);
    layout->addWidget(m_scope);

    m_footer = new HUDFooterView(this);
    layout->addWidget(m_footer);
    layout->addStretch(1);

    m_primary = new ShortcutButton(QString(), QString(), this);
    m_primary->setProminent(true);
    layout->addWidget(m_primary);

    m_close = new QToolButton(this);
    m_close->setText(KeyCaps::escape());
    m_close->setFont(HUDStyle::captionMono(font()));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setToolTip(tr("Close (%1)").arg(KeyCaps::escapeName()));
    m_close->setAccessibleName(tr("Close"));
    HUDStyle::setSecondary(m_close);
    layout->addWidget(m_close);

    // Leaving a prompt is a cancel, which matches the "Back" title; in the other two modes the
    // button switches between launcher and scratchpad.
    connect(m_mode, &QPushButton::clicked, this, [this] {
        m_perform(HUDCommand::of(m_model.mode() == HUDMode::prompt ? Kind::cancelPrompt : Kind::toggleMode));
    });
    // The second branch stands for the scratchpad, because refresh() hides the menu's button
    // during a prompt.
    connect(m_first, &QAction::triggered, this, [this] {
        m_perform(
            HUDCommand::of(m_model.mode() == HUDMode::launcher ? Kind::copySelected : Kind::saveScratchpadAsSnippet));
    });
    connect(m_second, &QAction::triggered, this, [this] {
        m_perform(HUDCommand::of(
            m_model.mode() == HUDMode::launcher ? Kind::loadSelectedIntoScratchpad : Kind::insertScratchpadLiterally));
    });
    connect(m_primary, &QPushButton::clicked, this, [this] {
        switch (m_model.mode()) {
        case HUDMode::launcher:
            m_perform(HUDCommand::of(Kind::insertSelected));
            break;
        case HUDMode::scratchpad:
            m_perform(HUDCommand::of(Kind::insertScratchpad));
            break;
        case HUDMode::prompt:
            m_perform(HUDCommand::of(Kind::submitPrompt));
            break;
        }
    });
    connect(m_close, &QToolButton::clicked, this, [this] { m_perform(HUDCommand::of(Kind::dismiss)); });

    // These signals can share one loop only because their member pointers have the same type; a
    // signal with other parameters needs its own connect.
    for (auto signal : {&HUDModel::modeChanged, &HUDModel::promptChanged, &HUDModel::selectedIndexChanged,
             &HUDModel::resultsChanged, &HUDModel::pasteAvailableChanged})
        connect(&m_model, signal, this, &HUDActionBar::refresh);
    // Typing matters to the bar because its scratchpad buttons are enabled only while there is
    // text.
    connect(&m_scratchpad, &ScratchpadController::textChanged, this, &HUDActionBar::refresh);
    refresh();
}

// In menu order. The pointers stay the same for the life of the bar, while the texts change with
// the mode.
QList<QAction *> HUDActionBar::actions() const
{
    return {m_first, m_second};
}

// Sets the whole bar anew rather than what changed, so it can be called at any time and in any
// order of signals. Each mode must set every property that another mode changes, or the old state
// would show through.
void HUDActionBar::refresh()
{
    const HUDMode mode = m_model.mode();
    const QString commandReturn = KeyCaps::command(KeyCaps::returnKey());
    m_actions->setVisible(mode != HUDMode::prompt);
    m_scope->setVisible(mode == HUDMode::scratchpad);
    m_footer->setVisible(mode == HUDMode::prompt);
    // During a prompt the escape key belongs to "Back", which carries its key cap, so the close
    // button with the same cap is hidden.
    m_close->setVisible(mode != HUDMode::prompt);
    m_primary->setTitle(m_model.primaryActionTitle());

    switch (mode) {
    case HUDMode::launcher: {
        // Copying, adding to the scratchpad and inserting all act on the selected snippet, so
        // without one both the menu and the primary button are disabled.
        const bool selected = m_model.selectedSnippet().has_value();
        m_mode->setTitle(tr("Scratchpad"));
        m_mode->setKeyCap(KeyCaps::command(QStringLiteral("E")));
        m_first->setText(menuText(tr("Copy"), commandReturn));
        m_second->setText(menuText(tr("Add to scratchpad"), KeyCaps::tab()));
        m_actions->setToolTip(tr("Copy (%1) or add the raw snippet to the scratchpad (%2)")
                                  .arg(KeyCaps::command(KeyCaps::returnName()), KeyCaps::tabName()));
        m_actions->setEnabled(selected);
        m_primary->setKeyCap(KeyCaps::returnKey());
        m_primary->setEnabled(selected);
        break;
    }
    case HUDMode::scratchpad: {
        // Text of white space only counts as empty and leaves the actions disabled.
        const bool hasText = !Unicode::trimmedWhiteSpace(m_scratchpad.text()).isEmpty();
        m_mode->setTitle(tr("Quick Insert"));
        m_mode->setKeyCap(KeyCaps::command(QStringLiteral("E")));
        m_first->setText(menuText(tr("Save as snippet…")));
        // Only the wording depends on whether pasting is possible; the command sent is
        // insertScratchpadLiterally in both cases.
        m_second->setText(menuText(m_model.isPasteAvailable() ? tr("Paste literally") : tr("Copy literally")));
        // Removes the launcher's tooltip, which names keys that do not apply here.
        m_actions->setToolTip(QString());
        m_actions->setEnabled(hasText);
        m_primary->setKeyCap(commandReturn);
        m_primary->setEnabled(hasText);
        break;
    }
    case HUDMode::prompt: {
        m_mode->setTitle(tr("Back"));
        m_mode->setKeyCap(KeyCaps::escape());
        QList<KeyHint> hints;
        // If the model has no prompt at this moment, the list stays empty and the footer's
        // previous hints are cleared.
        if (const auto &prompt = m_model.prompt()) {
            for (const KeyHint &hint : prompt->shortcutHints()) {
                // These two keys have buttons of their own.
                if (hint.key != commandReturn && hint.key != KeyCaps::escape())
                    hints.append(hint);
            }
        }
        m_footer->setHints(hints);
        m_primary->setKeyCap(commandReturn);
        // Undoes a disabled state left by the launcher or the scratchpad; the prompt's input is
        // not judged here.
        m_primary->setEnabled(true);
        break;
    }
    }
}

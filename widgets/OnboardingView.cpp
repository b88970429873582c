/*
 * Builds the guide's widgets and wires them to the model it owns. User edits and clicks go to the
 * model's slots; the model's signals come back to the functions that update the fields, labels and
 * buttons. The close button also goes through the model, whose dismiss callback calls accept(), so
 * it ends the dialog like any accepted one. Show and hide events tell the model when to follow the
 * direct-paste state.
 */
#include "widgets/OnboardingView.h"

#include "resources/SymbolTable.h"
#include "widgets/DirectPasteStatusView.h"
#include "widgets/HUDStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *textLabel(const QString &text, const QFont &font, bool secondary, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps Qt from guessing that a string with tags is rich text and rendering it.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    if (secondary)
        HUDStyle::setSecondary(label);
    return label;
}

// Button texts treat "&" as a mnemonic mark, so it is doubled to show as itself: "Cut & paste"
// becomes "Cut && paste".
QString forButton(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

OnboardingView::OnboardingView(AppSettings *settings, DirectPasteMonitor *directPaste, const QString &sample,
    std::function<void()> showDirectPasteHelp, QWidget *parent)
    : QDialog(parent)
    , m_model(settings, directPaste, sample, {[this] { accept(); }, std::move(showDirectPasteHelp)})
{
    setObjectName(QStringLiteral("OnboardingView"));
    setWindowTitle(tr("Welcome to Quorvelle"));
    // The fixed width gives the wrapping labels a known line length: 540 less the two 28-pixel
    // margins leaves 484.
    setFixedWidth(540);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(22);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *glyph = new QLabel(this);
    glyph->setPixmap(SymbolTable::icon(QStringLiteral("rectangle.on.rectangle.angled")).pixmap(40, 40));
    header->addWidget(glyph, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    QFont title = HUDStyle::title2(font());
    title.setWeight(QFont::Bold);
    for (QLabel *label :
        {textLabel(tr("Welcome to Quorvelle"), title, false, this),
            textLabel(tr("Capture text and paste snippets without leaving the app you are in."), font(), true, this)}) {
        // One line each: a wrapping label takes the height of its widest wrap in a row.
        label->setWordWrap(false);
        titles->addWidget(label);
    }
    header->addLayout(titles, 1);
    layout->addLayout(header);

    // Practice.
    auto *practice = new QVBoxLayout;
    practice->setSpacing(8);
    practice->addWidget(textLabel(tr("Try Quick Insert"), HUDStyle::headline(font()), false, this));
    QLabel *instruction
        = textLabel(tr("Type “thanks” and press Return to insert the sample below."), font(), true, this);
    practice->addWidget(instruction);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search practice snippets"));
    m_search->setAccessibleName(tr("Search practice snippets"));
    // Gives assistive tools the instruction together with the field it belongs to.
    m_search->setAccessibleDescription(instruction->text());
    practice->addWidget(m_search);
    m_sampleButton
        = new QPushButton(SymbolTable::icon(QStringLiteral("text.cursor")), forButton(m_model.sample()), this);
    // The accessible name takes the raw sample, without the doubled "&" of the button text.
    m_sampleButton->setAccessibleName(m_model.sample());
    // Push buttons in a QDialog are auto-default, and Return in a line edit clicks the dialog's
    // default button. With this off here and on the help and close buttons, Return in the search
    // field inserts the sample without also pressing one of them.
    m_sampleButton->setAutoDefault(false);
    m_noMatches = textLabel(tr("No matches"), font(), true, this);
    auto *sampleRow = new QHBoxLayout;
    sampleRow->addWidget(m_sampleButton);
    // The button and this label share the row; showQuery() shows exactly one of them.
    sampleRow->addWidget(m_noMatches);
    sampleRow->addStretch(1);
    practice->addLayout(sampleRow);
    m_result = new QLineEdit(this);
    m_result->setPlaceholderText(tr("Your sample appears here"));
    m_result->setAccessibleName(tr("Practice result"));
    practice->addWidget(m_result);
    m_hint = textLabel(m_model.launcherHint(), HUDStyle::callout(font()), true, this);
    practice->addWidget(m_hint);
    layout->addLayout(practice);

    // Direct paste.
    auto *access = new QVBoxLayout;
    access->setSpacing(8);
    // The status view gets the monitor itself and does not go through the model.
    m_status = new DirectPasteStatusView(directPaste, this);
    m_status->setTextFont(HUDStyle::headline(font()));
    access->addWidget(m_status);
    m_explanation = textLabel(tr("Capture and direct paste need an X11 session. You can also copy snippets and "
                                 "paste them yourself. Your text stays on this computer."),
        font(), true, this);
    access->addWidget(m_explanation);
    m_help = new QPushButton(tr("How to enable direct paste"), this);
    m_help->setAutoDefault(false);
    auto *helpRow = new QHBoxLayout;
    helpRow->addWidget(m_help);
    helpRow->addStretch(1);
    access->addLayout(helpRow);
    layout->addLayout(access);

    // Closing row.
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    m_close = new QPushButton(this);
    m_close->setDefault(false);
    m_close->setAutoDefault(false);
    closing->addWidget(m_close);
    layout->addLayout(closing);

    // textEdited fires for the user's edits only, not for setText(), so text the model puts into a
    // field is not sent back to it.
    connect(m_search, &QLineEdit::textEdited, &m_model, &OnboardingModel::setQuery);
    connect(m_search, &QLineEdit::returnPressed, &m_model, &OnboardingModel::insertPractice);
    connect(m_sampleButton, &QPushButton::clicked, &m_model, &OnboardingModel::insertPractice);
    connect(m_result, &QLineEdit::textEdited, &m_model, &OnboardingModel::setPracticeText);
    connect(m_help, &QPushButton::clicked, &m_model, &OnboardingModel::showDirectPasteHelp);
    connect(m_close, &QPushButton::clicked, &m_model, &OnboardingModel::close);
    connect(&m_model, &OnboardingModel::queryChanged, this, &OnboardingView::showQuery);
    connect(&m_model, &OnboardingModel::practiceTextChanged, this, [this] {
        // Typing in the result field comes back here as a change of the model's text. Setting the
        // same text again would move the cursor to the end and drop the undo history, so only a
        // different text, such as the inserted sample, is written.
        if (m_result->text() != m_model.practiceText())
            m_result->setText(m_model.practiceText());
    });
    connect(&m_model, &OnboardingModel::directPasteChanged, this, &OnboardingView::showDirectPaste);
    connect(
        &m_model, &OnboardingModel::launcherHotkeyChanged, this, [this] { m_hint->setText(m_model.launcherHint()); });
    // The model signals changes only, so its starting state has to be pulled once. Without these
    // calls the close button would have no text, and both the sample and the "No matches" label
    // would show.
    showQuery();
    showDirectPaste();
    m_search->setFocus();
}

void OnboardingView::showQuery()
{
    if (m_search->text() != m_model.query())
        m_search->setText(m_model.query());
    // With the default sample, "thanks" shows the button and "hello" shows the label instead.
    // Return still reaches the model when the button is hidden, and the model checks the match
    // itself.
    const bool matches = m_model.matchesPractice();
    m_sampleButton->setVisible(matches);
    m_noMatches->setVisible(!matches);
}

void OnboardingView::showDirectPaste()
{
    const bool available = m_model.isDirectPasteAvailable();
    // The explanation and the help button matter only while direct paste is unavailable; the close
    // button's text changes with them.
    m_explanation->setVisible(!available);
    m_help->setVisible(!available);
    m_close->setText(forButton(m_model.closeButtonText()));
}

void OnboardingView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_model.setVisible(true);
}

void OnboardingView::hideEvent(QHideEvent *event)
{
    // A QDialog hides when it is accepted, rejected or closed, so the watch ends here whichever
    // way the guide goes away.
    QDialog::hideEvent(event);
    m_model.setVisible(false);
}

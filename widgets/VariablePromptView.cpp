/*
 * Builds a form from a shared prompt and keeps the two in step. User input travels one way: a
 * control writes its value or focus into the prompt, never straight into the preview or another
 * control. The prompt's signals bring the change back through syncValues(), syncPreview() and
 * syncFocus(), which also serve changes made by keyboard commands. The loop ends because the
 * controls are rewritten only on a difference or under m_updating, and the prompt ignores a focus
 * name it already has.
 */
#include "widgets/VariablePromptView.h"

#include "core/KeyCaps.h"
#include "core/TemplatePreview.h"
#include "resources/SymbolTable.h"
#include "widgets/ChoiceField.h"
#include "widgets/ElidedLabel.h"
#include "widgets/HUDStyle.h"
#include "widgets/RoundedBox.h"
#include "widgets/ScratchpadEditor.h"
#include "widgets/VariablePrompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

QString VariablePromptView::instructionText(qsizetype fieldCount, bool copiesOutput)
{
    const QString keys = KeyCaps::command(KeyCaps::returnKey());
    if (copiesOutput) {
        // tr() replaces %n and picks the plural form from the count; %1 is left for arg(), which
        // puts in the keys.
        return tr("Fill in %n value(s), then press %1 to copy.", nullptr, int(fieldCount)).arg(keys);
    }
    return tr("Fill in %n value(s), then press %1 to paste.", nullptr, int(fieldCount)).arg(keys);
}

VariablePromptView::VariablePromptView(std::shared_ptr<VariablePrompt> prompt, bool copiesOutput, QWidget *parent)
    : QWidget(parent)
    , m_prompt(std::move(prompt))
{
    setObjectName(QStringLiteral("VariablePromptView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 12, 18, 12);
    header->setSpacing(10);
    const QFont title2 = HUDStyle::title2(font());
    auto *braces = new QLabel(this);
    const QIcon bracesIcon = SymbolTable::icon(QStringLiteral("curlybraces"));
    // The symbol is as tall as a line of the title font, so it scales with the font.
    const int symbolSize = QFontMetrics(title2).height();
    braces->setPixmap(bracesIcon.pixmap(symbolSize, symbolSize));
    // Hidden when there is no icon, so that the layout gives it no room.
    braces->setVisible(!bracesIcon.isNull());
    header->addWidget(braces);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    auto *title = new ElidedLabel(m_prompt->title(), this);
    title->setFont(HUDStyle::headline(font()));
    titles->addWidget(title);
    m_instruction = new QLabel(instructionText(m_prompt->variables().size(), copiesOutput), this);
    m_instruction->setTextFormat(Qt::PlainText);
    m_instruction->setFont(HUDStyle::caption(font()));
    HUDStyle::setSecondary(m_instruction);
    titles->addWidget(m_instruction);
    header->addLayout(titles, 1);
    layout->addLayout(header);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_fields = new QScrollArea(this);
    m_fields->setFixedWidth(320);
    m_fields->setFrameShape(QFrame::NoFrame);
    // The list takes the viewport's width, so long labels are elided rather than scrolled
    // sideways; only the height can outgrow the area.
    m_fields->setWidgetResizable(true);
    m_fields->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fields->viewport()->setAutoFillBackground(false);
    HUDStyle::slimScrollBars(m_fields);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(16, 16, 16, 16);
    listLayout->setSpacing(14);
    const QFont mono = HUDStyle::bodyMono(font());
    for (const TemplateVariable &variable : m_prompt->variables()) {
        // Fields that repeat a name share one value, so the first one gets the control and the
        // others get no row.
        if (m_controls.contains(variable.name))
            continue;
        auto *row = new QWidget(list);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(5);
        auto *label = new ElidedLabel(variable.label, row);
        label->setFont(HUDStyle::subheadline(font()));
        rowLayout->addWidget(label);
        // The lambdas below outlive this loop, so they capture their own copy of the name.
        const QString name = variable.name;
        QWidget *control = nullptr;
        switch (variable.kind.type) {
        case VariableKind::Type::Text: {
            auto *line = new QLineEdit(row);
            line->setFont(mono);
            line->setAccessibleName(variable.label);
            // textEdited is sent for the user's typing but not for setText(), so syncValues() can
            // fill the line without writing back to the prompt.
            connect(line, &QLineEdit::textEdited, this,
                [this, name](const QString &text) { m_prompt->setValue(name, text); });
            // The filter sees the line gain the focus and reports it to the prompt; choices use
            // onClick for this.
            line->installEventFilter(this);
            control = line;
            rowLayout->addWidget(line);
            break;
        }
        case VariableKind::Type::Multiline: {
            auto *editor = new QPlainTextEdit;
            editor->setFont(mono);
            editor->setFrameShape(QFrame::NoFrame);
            editor->setAccessibleName(variable.label);
            // Tab leaves the editor instead of putting a tab character into the value.
            editor->setTabChangesFocus(true);
            QPalette palette = editor->palette();
            // Base is what the editor fills itself with; made transparent, it lets the box around
            // it show through.
            palette.setColor(QPalette::Base, Qt::transparent);
            editor->setPalette(palette);
            editor->viewport()->setAutoFillBackground(false);
            // textChanged is also sent for setPlainText(), so the flag must tell typing from
            // syncValues(). Without it, filling the editor would write to the prompt and start
            // another sync inside the running one.
            connect(editor, &QPlainTextEdit::textChanged, this, [this, name, editor] {
                if (!m_updating)
                    m_prompt->setValue(name, ScratchpadEditor::plainText(*editor->document()));
            });
            editor->installEventFilter(this);
            auto *box = new RoundedBox(editor, 6, 6, row, QPalette::Base, true);
            box->setMinimumHeight(88);
            box->setMaximumHeight(150);
            control = editor;
            rowLayout->addWidget(box);
            break;
        }
        case VariableKind::Type::Choice: {
            auto *choice = new ChoiceField(variable.label, variable.kind.options, row);
            choice->onSelection = [this, name](const QString &value) { m_prompt->setValue(name, value); };
            // Only the name is set here; the keyboard focus follows through focusedNameChanged and
            // syncFocus().
            choice->onClick = [this, name] { m_prompt->setFocusedName(name); };
            control = choice;
            rowLayout->addWidget(choice);
            break;
        }
        }
        m_controls.insert(name, control);
        // The row is kept beside the control so that scrolling can bring the label into view as
        // well.
        m_rows.insert(name, row);
        listLayout->addWidget(row);
    }
    // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
    listLayout->addStretch(1);
    m_fields->setWidget(list);
    body->addWidget(m_fields);
    body->addWidget(HUDStyle::divider(Qt::Vertical, this));

    auto *previewPane = new QWidget(this);
    auto *previewLayout = new QVBoxLayout(previewPane);
    previewLayout->setContentsMargins(12, 12, 12, 12);
    previewLayout->setSpacing(8);
    auto *previewTitle = new QLabel(tr("Preview"), previewPane);
    previewTitle->setTextFormat(Qt::PlainText);
    previewTitle->setFont(HUDStyle::headline(font()));
    previewLayout->addWidget(previewTitle);
    m_preview = new QTextEdit;
    m_preview->setReadOnly(true);
    m_preview->setAcceptRichText(false);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Text can be selected with the mouse, but clicking the preview does not take the keyboard
    // focus from the field being filled in.
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->setFrameShape(QFrame::NoFrame);
    m_preview->setAccessibleName(tr("Preview"));
    {
        QPalette palette = m_preview->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_preview->setPalette(palette);
        m_preview->viewport()->setAutoFillBackground(false);
    }
    HUDStyle::slimScrollBars(m_preview);
    previewLayout->addWidget(new RoundedBox(m_preview, 10, 8, previewPane), 1);
    body->addWidget(previewPane, 1);
    layout->addLayout(body, 1);

    // Passing this as the context ends the connections with the view; the prompt is shared and may
    // live longer.
    connect(m_prompt.get(), &VariablePrompt::valuesChanged, this, [this] {
        syncValues();
        syncPreview();
    });
    // Scrolling hangs on the name alone: a repeated request for the same field sets the focus
    // again but leaves the scroll position.
    connect(m_prompt.get(), &VariablePrompt::focusedNameChanged, this, [this] {
        syncFocus();
        scrollToFocused();
    });
    // Needed beside the signal above for when the name does not change. In a form with one field,
    // moveFocus(1) wraps to that same field, and only the request brings the keyboard focus back
    // to it. When the name does change, syncFocus() runs twice with the same result.
    connect(m_prompt.get(), &VariablePrompt::focusRequestCountChanged, this, &VariablePromptView::syncFocus);

    // The prompt set its initial values in its constructor, before these connections existed, so
    // the first fill is done by hand. The focus waits for showEvent().
    syncValues();
    syncPreview();
}

VariablePromptView::~VariablePromptView() = default;

QString VariablePromptView::instruction() const
{
    return m_instruction->text();
}

QString VariablePromptView::previewText() const
{
    // This export turns no-break spaces into plain spaces, so the result can differ from the
    // segments that were inserted.
    return m_preview->toPlainText();
}

void VariablePromptView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QPointer<VariablePromptView> self(this);
    // Runs once control is back in the event loop, after the show has been handled, and does so on
    // every show. It reads the prompt's focus at that moment, so a change made in between counts.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->syncFocus();
    });
}

bool VariablePromptView::eventFilter(QObject *watched, QEvent *event)
{
    // The event also comes when syncFocus() moves the focus. The name then matches already,
    // setFocusedName() returns early and nothing goes round again.
    if (event->type() == QEvent::FocusIn) {
        // The user clicked into a text control: the prompt's focus follows.
        for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
            if (it.value() == watched) {
                m_prompt->setFocusedName(it.key());
                break;
            }
        }
    }
    // The event is only observed: the base class returns false, so the control still handles its
    // own focus.
    return QWidget::eventFilter(watched, event);
}

void VariablePromptView::syncValues()
{
    // Covers the whole loop, since setPlainText() sends its signal before it returns.
    m_updating = true;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const QString value = m_prompt->value(it.key());
        if (auto *line = qobject_cast<QLineEdit *>(it.value())) {
            // While the user types, the prompt's value comes straight back here and equals the
            // line. Setting it anyway would move the cursor to the end and clear the undo history
            // at every key.
            if (line->text() != value)
                line->setText(value);
        } else if (auto *editor = qobject_cast<QPlainTextEdit *>(it.value())) {
            // Compared through the same conversion that the edit handler uses, so text just typed
            // counts as equal and the editor keeps its cursor and undo history.
            if (ScratchpadEditor::plainText(*editor->document()) != value)
                editor->setPlainText(value);
        } else if (auto *choice = qobject_cast<ChoiceField *>(it.value())) {
            choice->setSelection(value);
        }
    }
    m_updating = false;
}

void VariablePromptView::syncPreview()
{
    // The preview is rebuilt from the template on each change of a value, not patched, so there is
    // no older state to match.
    const QList<PreviewSegment> segments = PreviewSegment::segments(m_prompt->templateText(), m_prompt->values());
    m_preview->clear();
    // The cursor moves past what it inserts, so the segments line up in template order.
    QTextCursor cursor(m_preview->document());
    QFont mono = HUDStyle::bodyMono(HUDStyle::callout(font()));
    QColor filledBackground = palette().color(QPalette::Highlight);
    filledBackground.setAlphaF(0.22);
    for (const PreviewSegment &segment : segments) {
        // A fresh format for each segment keeps bold, background, underline or italics from
        // running on into the next one.
        QTextCharFormat format;
        format.setFont(mono);
        format.setForeground(palette().color(QPalette::Text));
        switch (segment.type) {
        case PreviewSegment::Type::Literal:
            break;
        case PreviewSegment::Type::Filled:
            format.setFontWeight(QFont::DemiBold);
            format.setBackground(filledBackground);
            break;
        case PreviewSegment::Type::Unfilled:
            format.setUnderlineStyle(QTextCharFormat::DotLine);
            break;
        case PreviewSegment::Type::BuiltIn:
            format.setFontItalic(true);
            break;
        }
        // Inserted as text, never as markup.
        cursor.insertText(segment.text, format);
    }
}

void VariablePromptView::syncFocus()
{
    const auto focused = m_prompt->focusedVariable();
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        // Every choice is updated before the early returns below, so the mark also goes away when
        // the focus is on a text control or on no field.
        if (auto *choice = qobject_cast<ChoiceField *>(it.value()))
            choice->setFieldFocused(focused && focused->name == it.key());
    }
    if (!focused)
        return;
    // value() yields null for a name without a control, and the keyboard focus then stays where it
    // is.
    QWidget *control = m_controls.value(focused->name);
    if (!control)
        return;
    // A choice takes the focus itself, so that no text control keeps it.
    control->setFocus(Qt::OtherFocusReason);
}

void VariablePromptView::scrollToFocused()
{
    if (const auto &name = m_prompt->focusedName()) {
        // Margins of 0 scroll no further than needed to show the row, and not at all when it is
        // already in view.
        if (QWidget *row = m_rows.value(*name))
            m_fields->ensureWidgetVisible(row, 0, 0);
    }
}

/*
 * Lays out the search launcher and keeps it equal to the model, which owns the query, the results
 * and the selection. Typed text is queued, handed to the model in one call, and comes back through
 * signals: syncQuery() updates the field and the wording, syncResults() resets the list, and
 * syncSelection() moves the mark. The last two end in syncPreview(). Clicks in the list set the
 * model's selection or send a command. The list model copies no snippets; it reads the results
 * live and exposes a growing prefix of them, so it must be reset whenever they change.
 */
#include "hud/QuickLauncherView.h"

#include "core/KeyCaps.h"
#include "core/SnippetTextHelpers.h"
#include "hud/HUDModel.h"
#include "resources/SymbolTable.h"
#include "widgets/ElidedLabel.h"
#include "widgets/HUDStyle.h"
#include "widgets/RoundedBox.h"
#include "widgets/ShortcutButton.h"
#include "widgets/SnippetRowDelegate.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Summaries are copies that share their texts' storage: compare the storage before the characters.
bool sameText(const QString &a, const QString &b)
{
    // Equal storage and equal length prove equal text without reading it. Different storage proves
    // nothing, so the characters are compared then.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

QString badgeFor(int row)
{
    // Badges stop at nine so that each is a single digit: row 0 gets 1, row 8 gets 9, and row 9
    // gets an empty string.
    return row <= 8 ? KeyCaps::command(QString::number(row + 1)) : QString();
}

} // namespace

// The results as a list model: rows are built only as the list view asks for them.
class LauncherListModel : public QAbstractListModel
{
public:
    explicit LauncherListModel(HUDModel &model, QObject *parent)
        : QAbstractListModel(parent)
        , m_model(model)
    {
    }

    // Only rows the list can reach are offered: a screenful and a margin first, more as the list
    // scrolls to their end or the selection moves there. A one-letter query over a large library
    // matches nearly all of it, and laying out every match cost more than ranking them.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // m_offered may exceed the number of results, so the smaller one counts: 200 offered and
        // 35 results make 35 rows. A valid parent has no rows because the list is flat.
        return parent.isValid() ? 0 : int(std::min<qsizetype>(m_offered, m_model.resultCount()));
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_offered < m_model.resultCount();
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (canFetchMore(parent))
            offerUpTo(m_offered + rowsPerFetch);
    }

    // Offers the rows up to `row` and a margin after it.
    void offerUpTo(qsizetype row)
    {
        // The target never falls below what is offered, except that it never passes the last
        // result. With 200 rows offered out of 1000, row 250 gives min(1000, max(200, 450)) = 450.
        // With 35 results it gives 35, which rowCount() already reports, so nothing is inserted.
        const qsizetype target = std::min(m_model.resultCount(), std::max(m_offered, row + rowsPerFetch));
        if (target <= rowCount())
            return;
        // The range is inclusive: 200 to 449 when growing from 200 rows to 450. m_offered changes
        // only between the begin and end calls, because rowCount() reads it and the view must hear
        // of new rows before it can see them.
        beginInsertRows({}, rowCount(), int(target) - 1);
        m_offered = target;
        endInsertRows();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows are read live, so an index taken before the results shrank may lie past the end; it
        // yields an empty value instead of reaching resultAt().
        if (!index.isValid() || index.row() >= m_model.resultCount())
            return {};
        const SnippetSummary &snippet = m_model.resultAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return SnippetText::shownTitle(snippet.title);
        case QuickLauncherView::TriggerRole:
            return snippet.trigger;
        case QuickLauncherView::BadgeRole:
            return badgeFor(index.row());
        case QuickLauncherView::SelectedRole:
            // Selection travels as a role because the list view runs with NoSelection and has no
            // selected rows of its own.
            return index.row() == m_model.selectedIndex();
        case QuickLauncherView::MonospacedRole:
            return snippet.isMonospaced;
        // A third row shown as "Deploy" with the trigger "dep" reads as the title, the trigger and
        // the spoken form of command 3, joined by commas. An empty trigger is left out, and so is
        // the shortcut from the tenth row on, as with the badges.
        case Qt::AccessibleTextRole: {
            QString text = SnippetText::shownTitle(snippet.title);
            if (!snippet.trigger.isEmpty())
                text += QStringLiteral(", ") + snippet.trigger;
            if (index.row() <= 8)
                text += QStringLiteral(", ") + KeyCaps::spokenCommand(QString::number(index.row() + 1));
            return text;
        }
        default:
            return {};
        }
    }

    void reset()
    {
        beginResetModel();
        // Back to the first batch, so that a new result list does not inherit the length that
        // scrolling reached in the previous one.
        m_offered = rowsPerFetch;
        endResetModel();
    }

    // Repaints just the row that lost the selection and the row that gained it. Either may lie
    // outside the offered rows, where it has no valid index, and is then skipped.
    void selectionMoved(int from, int to)
    {
        for (int row : {from, to}) {
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row), index(row), {QuickLauncherView::SelectedRole});
        }
    }

private:
    // Serves both as the size of the first batch and as the margin offered past a requested row.
    static constexpr qsizetype rowsPerFetch = 200;

    // Read on each call instead of copied, so it must outlive this object.
    HUDModel &m_model;
    qsizetype m_offered = rowsPerFetch;
};

namespace {

class ResultsList : public QListView
{
public:
    explicit ResultsList(QWidget *parent)
        : QListView(parent)
    {
        // setViewportMargins() is protected in QAbstractScrollArea, so it has to be called from a
        // subclass.
        setViewportMargins(8, 4, 2, 8);
        HUDStyle::slimScrollBars(this);
    }
};

QToolButton *symbolButton(
    const QString &symbol, const QString &fallback, const QString &tip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    const QIcon icon = SymbolTable::icon(symbol);
    // A symbol without an icon still leaves a readable button, labelled with the fallback text.
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setToolTip(tip);
    button->setAccessibleName(name);
    // A click must not take the keyboard away from the search field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

QLabel *symbolLabel(const QString &symbol, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    const QIcon icon = SymbolTable::icon(symbol);
    if (!icon.isNull())
        label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    // Without an icon the label is hidden, and the layout then gives it no room despite its fixed
    // size.
    label->setVisible(!icon.isNull());
    return label;
}

} // namespace

QuickLauncherView::QuickLauncherView(HUDModel &model, Perform perform, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_perform(std::move(perform))
{
    setObjectName(QStringLiteral("QuickLauncherView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Search row.
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(18, 14, 18, 14);
    searchRow->setSpacing(10);
    const QFont titleFont = HUDStyle::title2(font());
    // Multiplying first keeps the integer arithmetic useful: a height of 22 gives 66 / 4 = 16,
    // while 3 / 4 on its own would be 0.
    const int symbolSize = QFontMetrics(titleFont).height() * 3 / 4;
    auto *magnifier = symbolLabel(QStringLiteral("magnifyingglass"), symbolSize, this);
    HUDStyle::setSecondary(magnifier);
    searchRow->addWidget(magnifier);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setFrame(false);
    m_search->setFont(titleFont);
    m_search->setPlaceholderText(tr("Search snippets"));
    m_search->setAccessibleName(tr("Search snippets"));
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    {
        QPalette palette = m_search->palette();
        // A transparent base lets the panel background painted by HUDRootView show through the
        // field. The list and the preview text do the same below.
        palette.setColor(QPalette::Base, Qt::transparent);
        m_search->setPalette(palette);
    }
    searchRow->addWidget(m_search, 1);
    m_clear = symbolButton(
        QStringLiteral("xmark.circle.fill"), QStringLiteral("×"), tr("Clear search"), tr("Clear search"), this);
    m_clear->setAutoRaise(true);
    searchRow->addWidget(m_clear);
    m_plus = symbolButton(QStringLiteral("plus"), QStringLiteral("+"),
        tr("New snippet (%1)").arg(KeyCaps::command(QStringLiteral("N"))), tr("New snippet"), this);
    searchRow->addWidget(m_plus);
    layout->addLayout(searchRow);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    m_area = new QStackedWidget(this);
    layout->addWidget(m_area, 1);

    // Results: the list column and the preview.
    auto *results = new QWidget(m_area);
    auto *resultsLayout = new QHBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(0);
    auto *column = new QWidget(results);
    // The list column keeps its width whatever the titles are; the preview, added with a stretch
    // of 1, takes the rest.
    column->setFixedWidth(280);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 12, 18, 4);
    m_headerTitle = new QLabel(column);
    m_headerCount = new QLabel(column);
    for (QLabel *label : {m_headerTitle, m_headerCount}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(HUDStyle::caption(font()));
        HUDStyle::setSecondary(label);
    }
    header->addWidget(m_headerTitle);
    header->addStretch(1);
    header->addWidget(m_headerCount);
    columnLayout->addLayout(header);

    m_listModel = new LauncherListModel(m_model, this);
    m_list = new ResultsList(column);
    m_list->setObjectName(QStringLiteral("resultsList"));
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(new SnippetRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // The search field keeps the keyboard; the list only follows the model's selection.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    // Lets the view reuse one measured row size instead of asking for each row, which holds only
    // while the delegate makes all rows equally tall.
    m_list->setUniformItemSizes(true);
    // The view scrolls to the model's selection itself, and only while shown.
    m_list->setAutoScroll(false);
    m_list->setAccessibleName(tr("Snippets"));
    m_list->viewport()->setAutoFillBackground(false);
    {
        QPalette palette = m_list->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_list->setPalette(palette);
    }
    columnLayout->addWidget(m_list, 1);
    resultsLayout->addWidget(column);
    resultsLayout->addWidget(HUDStyle::divider(Qt::Vertical, results));

    m_preview = new QWidget(results);
    auto *previewLayout = new QVBoxLayout(m_preview);
    previewLayout->setContentsMargins(16, 16, 16, 16);
    previewLayout->setSpacing(12);
    m_previewTitle = new ElidedLabel(QString(), m_preview);
    m_previewTitle->setFont(HUDStyle::headline(font()));
    previewLayout->addWidget(m_previewTitle);
    m_previewTags = new ElidedLabel(QString(), m_preview);
    m_previewTags->setFont(HUDStyle::caption(font()));
    HUDStyle::setSecondary(m_previewTags);
    previewLayout->addWidget(m_previewTags);
    m_previewFieldsRow = new QWidget(m_preview);
    auto *fieldsLayout = new QHBoxLayout(m_previewFieldsRow);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->setSpacing(6);
    const int captionHeight = QFontMetrics(HUDStyle::caption(font())).height();
    auto *braces = symbolLabel(QStringLiteral("curlybraces"), captionHeight, m_previewFieldsRow);
    fieldsLayout->addWidget(braces);
    m_previewFields = new ElidedLabel(QString(), m_previewFieldsRow);
    m_previewFields->setFont(HUDStyle::caption(font()));
    HUDStyle::setSecondary(m_previewFields);
    fieldsLayout->addWidget(m_previewFields, 1);
    previewLayout->addWidget(m_previewFieldsRow);
    // Created without a parent because it is handed to the RoundedBox below. syncPreview() and
    // previewBody() later reach that box through parentWidget().
    m_previewBody = new QPlainTextEdit;
    m_previewBody->setObjectName(QStringLiteral("previewBody"));
    m_previewBody->setReadOnly(true);
    m_previewBody->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_previewBody->setFrameShape(QFrame::NoFrame);
    m_previewBody->setFocusPolicy(Qt::NoFocus);
    m_previewBody->setAccessibleName(tr("Snippet text"));
    HUDStyle::slimScrollBars(m_previewBody);
    {
        QPalette palette = m_previewBody->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_previewBody->setPalette(palette);
        m_previewBody->viewport()->setAutoFillBackground(false);
    }
    previewLayout->addWidget(new RoundedBox(m_previewBody, 10, 8, m_preview), 1);
    resultsLayout->addWidget(m_preview, 1);
    // This must stay the first page: no member keeps it, and syncResults() reaches it as
    // widget(0).
    m_area->addWidget(results);

    // Empty state.
    m_empty = new QWidget(m_area);
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setContentsMargins(24, 24, 24, 24);
    emptyLayout->setSpacing(8);
    emptyLayout->addStretch(1);
    auto *bigSymbol = symbolLabel(QStringLiteral("magnifyingglass"), 44, m_empty);
    HUDStyle::setSecondary(bigSymbol);
    emptyLayout->addWidget(bigSymbol, 0, Qt::AlignHCenter);
    m_emptyTitle = new QLabel(m_empty);
    m_emptyTitle->setTextFormat(Qt::PlainText);
    m_emptyTitle->setFont(HUDStyle::title2(HUDStyle::headline(font())));
    emptyLayout->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyDescription = new QLabel(m_empty);
    m_emptyDescription->setTextFormat(Qt::PlainText);
    HUDStyle::setSecondary(m_emptyDescription);
    emptyLayout->addWidget(m_emptyDescription, 0, Qt::AlignHCenter);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_emptyClear = new ShortcutButton(tr("Clear search"), QString(), m_empty);
    m_emptyNew = new ShortcutButton(tr("New snippet"), QString(), m_empty);
    for (QPushButton *button : {m_emptyClear, m_emptyNew}) {
        button->setFocusPolicy(Qt::NoFocus);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    emptyLayout->addSpacing(8);
    emptyLayout->addLayout(actions);
    emptyLayout->addStretch(2);
    m_area->addWidget(m_empty);

    // textEdited reports the user's edits but not setText(), so the text that syncQuery() writes
    // into the field is not queued as a new query.
    connect(m_search, &QLineEdit::textEdited, this, &QuickLauncherView::queueQuery);
    connect(m_clear, &QToolButton::clicked, this, &QuickLauncherView::clearSearch);
    connect(m_emptyClear, &QPushButton::clicked, this, &QuickLauncherView::clearSearch);
    connect(m_plus, &QToolButton::clicked, this, [this] { m_perform(HUDCommand::of(HUDCommand::Kind::newSnippet)); });
    connect(
        m_emptyNew, &QPushButton::clicked, this, [this] { m_perform(HUDCommand::of(HUDCommand::Kind::newSnippet)); });
    // The press already selects, without waiting for the release; a double click also inserts.
    connect(m_list, &QListView::pressed, this, [this](const QModelIndex &index) { selectRow(index.row()); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) { insertRow(index.row()); });

    connect(&m_model, &HUDModel::queryChanged, this, &QuickLauncherView::syncQuery);
    connect(&m_model, &HUDModel::resultsChanged, this, &QuickLauncherView::syncResults);
    connect(&m_model, &HUDModel::selectedIndexChanged, this, &QuickLauncherView::syncSelection);
    connect(&m_model, &HUDModel::presentationCountChanged, this, &QuickLauncherView::focusSearch);

    // The signals announce later changes only, so the current state is drawn here. syncResults()
    // covers the selection and the preview as well.
    syncQuery();
    syncResults();
}

QuickLauncherView::~QuickLauncherView() = default;

void QuickLauncherView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the view is in its window, give the search field the keyboard focus.
    QPointer<QuickLauncherView> self(this);
    // Selection changes made while the view was hidden did not scroll the list, so the scroll is
    // caught up here along with the focus.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->focusSearch();
            self->scrollToSelection();
        }
    });
}

void QuickLauncherView::focusSearch()
{
    // A new presentation may be announced while the view is still hidden; showEvent() then sets
    // the focus later.
    if (isVisible())
        m_search->setFocus(Qt::OtherFocusReason);
}

void QuickLauncherView::selectRow(int index)
{
    m_model.setSelectedIndex(index);
}

void QuickLauncherView::insertRow(int index)
{
    // The selection must come first: the command names no row and acts on what the model has
    // selected.
    selectRow(index);
    m_perform(HUDCommand::of(HUDCommand::Kind::insertSelected));
}

void QuickLauncherView::clearSearch()
{
    m_model.setQuery(QString());
    m_search->setFocus(Qt::OtherFocusReason);
}

void QuickLauncherView::queueQuery(const QString &text)
{
    // The typed letter is painted before anything is ranked; the keys of a burst that arrive
    // before the queued query is taken make one query.
    m_search->repaint();
    // A call already posted will pick up the newer text, so no second one is needed. Typing g, i
    // and t before it runs leaves "git" and a single setQuery().
    const bool queued = m_queuedQuery.has_value();
    m_queuedQuery = text;
    if (!queued)
        QMetaObject::invokeMethod(this, &QuickLauncherView::takeQueuedQuery, Qt::QueuedConnection);
}

void QuickLauncherView::takeQueuedQuery()
{
    // The text is taken out before setQuery(), because the resulting queryChanged runs
    // syncQuery(), which clears m_queuedQuery. If a query from elsewhere has cleared it already,
    // this call does nothing.
    if (const std::optional<QString> text = std::exchange(m_queuedQuery, std::nullopt))
        m_model.setQuery(*text);
}

void QuickLauncherView::syncQuery()
{
    // A query set from elsewhere (a new showing, the clear button) replaces one still queued.
    m_queuedQuery.reset();
    // setText() moves the cursor to the end and drops the undo history, so it is skipped when the
    // query came from the field itself.
    if (m_search->text() != m_model.query())
        m_search->setText(m_model.query());
    // The same empty page serves two cases: without a query it is worded as a library with nothing
    // saved, with one as a search that found nothing, and only then is there something to clear.
    const bool empty = m_model.query().isEmpty();
    m_clear->setVisible(!empty);
    m_headerTitle->setText(empty ? tr("Snippets") : tr("Results"));
    m_emptyTitle->setText(empty ? tr("No snippets yet") : tr("No snippets match"));
    m_emptyDescription->setText(empty ? tr("Save a command, prompt, or message to reuse.")
                                      : tr("Try a different title, keyword, tag, or phrase."));
    m_emptyClear->setVisible(!empty);
}

void QuickLauncherView::syncResults()
{
    // The reset comes first, because the index() calls made further down must see the new rows.
    m_listModel->reset();
    m_list->scrollToTop();
    m_shownSelection = m_model.selectedIndex();
    markCurrentRow();
    // This is the full number of results, not of offered rows: 1000 matches show 1000 while the
    // list holds its first 200.
    m_headerCount->setText(QString::number(m_model.resultCount()));
    m_area->setCurrentWidget(m_model.resultCount() == 0 ? m_empty : m_area->widget(0));
    syncPreview();
}

void QuickLauncherView::syncSelection()
{
    // A row beyond rowCount() has no valid index and could be neither repainted, marked as current
    // nor scrolled to, so the rows are extended before those steps.
    m_listModel->offerUpTo(m_model.selectedIndex());
    // m_shownSelection still holds the previous row here. Updating it earlier would leave that row
    // painted as selected.
    m_listModel->selectionMoved(m_shownSelection, m_model.selectedIndex());
    m_shownSelection = m_model.selectedIndex();
    markCurrentRow();
    scrollToSelection();
    syncPreview();
}

void QuickLauncherView::markCurrentRow()
{
    // The current item tells assistive technologies which row is selected; the list itself never
    // selects (the model does).
    const QModelIndex current = m_model.selectedSnippet() ? m_listModel->index(m_model.selectedIndex()) : QModelIndex();
    // NoUpdate moves the current item without selecting it, and an invalid index clears it when
    // the model has no selected snippet.
    m_list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

void QuickLauncherView::scrollToSelection()
{
    // While hidden the list has no real height yet: scrolling then would pick a wrong offset.
    if (m_list->isVisible() && m_model.selectedSnippet())
        m_list->scrollTo(m_listModel->index(m_model.selectedIndex()), QAbstractItemView::EnsureVisible);
}

void QuickLauncherView::syncPreview()
{
    // The comparison below covers the id and what the preview displays, so a changed trigger alone
    // rebuilds nothing. Returning early also keeps the scroll position and the marked text, which
    // setPlainText() would reset.
    const auto snippet = m_model.selectedSnippet();
    // Typing often keeps the same snippet on top: then the preview is already right.
    if (snippet && m_shownPreview && snippet->id == m_shownPreview->id
        && sameText(snippet->title, m_shownPreview->title) && sameText(snippet->body, m_shownPreview->body)
        && snippet->tags == m_shownPreview->tags && snippet->isMonospaced == m_shownPreview->isMonospaced)
        return;
    m_shownPreview = snippet;
    m_previewTitle->setVisible(bool(snippet));
    // Hides the frame around the text together with the text, which would otherwise leave an empty
    // box.
    m_previewBody->parentWidget()->setVisible(bool(snippet));
    if (!snippet) {
        m_previewTags->hide();
        m_previewFieldsRow->hide();
        return;
    }
    m_previewTitle->setFullText(SnippetText::shownTitle(snippet->title));
    QStringList tags;
    for (const QString &tag : snippet->tags)
        tags.append(QLatin1Char('#') + tag);
    // The tags "git" and "ops" become "#git  #ops".
    m_previewTags->setFullText(tags.join(QStringLiteral("  ")));
    m_previewTags->setVisible(!snippet->tags.isEmpty());
    const QStringList labels = m_model.fieldLabels(snippet->body);
    // The locale supplies the separators and the joining word: in English, "name" and "date" give
    // "Asks for name and date". With no labels the row is hidden just below, so the unfinished
    // sentence is not seen.
    m_previewFields->setFullText(tr("Asks for %1").arg(QLocale().createSeparatedList(labels)));
    m_previewFieldsRow->setVisible(!labels.isEmpty());
    m_previewBody->setFont(snippet->isMonospaced ? HUDStyle::bodyMono(font()) : font());
    m_previewBody->setPlainText(snippet->body);
}

QString QuickLauncherView::headerTitle() const
{
    return m_headerTitle->text();
}

QString QuickLauncherView::headerCount() const
{
    return m_headerCount->text();
}

bool QuickLauncherView::isShowingEmptyState() const
{
    return m_area->currentWidget() == m_empty;
}

QString QuickLauncherView::emptyTitle() const
{
    return m_emptyTitle->text();
}

QString QuickLauncherView::emptyDescription() const
{
    return m_emptyDescription->text();
}

QList<QPushButton *> QuickLauncherView::emptyActions() const
{
    QList<QPushButton *> out;
    for (QPushButton *button : {m_emptyClear, m_emptyNew}) {
        // isHidden() reads the button's own state, unlike isVisible(), so a hidden ancestor does
        // not remove a button from the list. The clear button drops out while the query is empty.
        if (!button->isHidden())
            out.append(button);
    }
    return out;
}

QString QuickLauncherView::previewTitle() const
{
    // Hiding the label does not clear its text, so the hidden state is checked first; otherwise
    // the title of the last previewed snippet would be returned. The other preview getters follow
    // the same rule.
    return m_previewTitle->isHidden() ? QString() : m_previewTitle->fullText();
}

QString QuickLauncherView::previewTags() const
{
    return m_previewTags->isHidden() ? QString() : m_previewTags->fullText();
}

QString QuickLauncherView::previewFields() const
{
    return m_previewFieldsRow->isHidden() ? QString() : m_previewFields->fullText();
}

QString QuickLauncherView::previewBody() const
{
    // The text edit is never hidden itself, so the state is read from its box, which syncPreview()
    // switches.
    return m_previewBody->parentWidget()->isHidden() ? QString() : m_previewBody->toPlainText();
}

QFont QuickLauncherView::previewBodyFont() const
{
    return m_previewBody->font();
}

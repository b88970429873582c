#include "library/SnippetEditorModel.h"

#include "core/ModelContext.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "core/SnippetTextHelpers.h"
#include "kit/Unicode.h"

#include <QCoreApplication>

SnippetEditorModel::SnippetEditorModel(Snippet *snippet, SnippetLibrary &library, QObject *parent)
    : QObject(parent)
    , m_snippet(snippet)
    , m_library(library)
{
    if (snippet)
        m_tagsText = snippet->tags().join(QStringLiteral(", "));
    if (!snippet)
        return;
    connect(snippet, &Snippet::titleChanged, this, [this] { textChanged(TextProperty::Title); });
    connect(snippet, &Snippet::triggerChanged, this, [this] { textChanged(TextProperty::Trigger); });
    connect(snippet, &Snippet::bodyChanged, this, [this] { textChanged(TextProperty::Body); });
    for (auto signal : {&Snippet::tagsChanged, &Snippet::folderChanged, &Snippet::isMonospacedChanged,
             &Snippet::useCountChanged, &Snippet::sourceAppNameChanged}) {
        connect(snippet, signal, this, &SnippetEditorModel::snippetChanged);
    }
    ModelContext &context = library.context();
    // A folder made, renamed or deleted reaches the picker with the save that stores it.
    connect(&context, &ModelContext::saved, this, &SnippetEditorModel::foldersChanged);
}

SnippetEditorModel::~SnippetEditorModel() = default;

Snippet *SnippetEditorModel::snippet() const
{
    Snippet *snippet = m_snippet.data();
    if (!snippet || snippet->isDeleted() || !snippet->modelContext())
        return nullptr;
    return snippet;
}

QString SnippetEditorModel::title() const
{
    return m_snippet ? m_snippet->title() : QString();
}

QString SnippetEditorModel::trigger() const
{
    return m_snippet ? m_snippet->trigger() : QString();
}

QString SnippetEditorModel::body() const
{
    return m_snippet ? m_snippet->body() : QString();
}

bool SnippetEditorModel::isMonospaced() const
{
    return m_snippet && m_snippet->isMonospaced();
}

void SnippetEditorModel::setTitle(const QString &title)
{
    if (Snippet *s = snippet())
        s->setTitle(title);
}

void SnippetEditorModel::setTrigger(const QString &trigger)
{
    if (Snippet *s = snippet())
        s->setTrigger(trigger);
}

void SnippetEditorModel::setBody(const QString &body)
{
    if (Snippet *s = snippet())
        s->setBody(body);
}

void SnippetEditorModel::setMonospaced(bool monospaced)
{
    if (Snippet *s = snippet())
        s->setIsMonospaced(monospaced);
}

void SnippetEditorModel::textChanged(TextProperty property)
{
    Snippet *s = snippet();
    if (m_left || !s)
        return;
    const QString value = property == TextProperty::Title ? s->title()
        : property == TextProperty::Trigger               ? s->trigger()
                                                          : s->body();
    if (Unicode::containsNul(value)) {
        // The write back is a change of its own, which touches.
        const QString cleaned = Unicode::removingNul(value);
        if (property == TextProperty::Title)
            s->setTitle(cleaned);
        else if (property == TextProperty::Trigger)
            s->setTrigger(cleaned);
        else
            s->setBody(cleaned);
        return;
    }
    touch();
    emit snippetChanged();
}

void SnippetEditorModel::touch()
{
    if (Snippet *s = snippet())
        s->setUpdatedAt(m_library.clock().now());
}

void SnippetEditorModel::setTagsText(const QString &text)
{
    if (text == m_tagsText)
        return;
    m_tagsText = text;
    emit tagsTextChanged();
}

bool SnippetEditorModel::commitTags()
{
    Snippet *s = snippet();
    if (!s)
        return false;
    const QStringList parsed = SnippetText::parseTagList(Unicode::removingNul(m_tagsText));
    if (parsed == s->tags())
        return false;
    s->setTags(parsed);
    setTagsText(parsed.join(QStringLiteral(", ")));
    touch();
    return true;
}

void SnippetEditorModel::setBodySelection(std::optional<QList<TextSelection>> selection)
{
    m_bodySelection = std::move(selection);
}

void SnippetEditorModel::insertToken(const QString &text)
{
    Snippet *s = snippet();
    if (!s)
        return;
    QString body = s->body();
    if (m_bodySelection && m_bodySelection->size() == 1) {
        const TextSelection range = m_bodySelection->first();
        if (range.start >= 0 && range.start <= range.end && range.end <= body.size()) {
            s->setBody(body.replace(range.start, range.end - range.start, text));
            return;
        }
    }
    s->setBody(body + text);
}

QList<SnippetFolder *> SnippetEditorModel::folders() const
{
    FetchDescriptor<SnippetFolder> order;
    order.sortBy = [](const SnippetFolder &a, const SnippetFolder &b) {
        if (a.sortIndex() != b.sortIndex())
            return a.sortIndex() < b.sortIndex();
        return a.createdAt() < b.createdAt();
    };
    auto fetched = m_library.context().fetch(order);
    return fetched ? *fetched : QList<SnippetFolder *>();
}

std::optional<QUuid> SnippetEditorModel::selectedFolderID() const
{
    if (m_snippet && m_snippet->folder())
        return m_snippet->folder()->uuid();
    return std::nullopt;
}

void SnippetEditorModel::selectFolder(const std::optional<QUuid> &folderId)
{
    Snippet *s = snippet();
    if (!s)
        return;
    SnippetFolder *target = nullptr;
    if (folderId) {
        for (SnippetFolder *folder : folders()) {
            if (folder->uuid() == *folderId) {
                target = folder;
                break;
            }
        }
    }
    s->setFolder(target);
    qint64 sortIndex = 0;
    if (target) {
        // Read once the snippet belongs to the folder, so its own index counts.
        if (auto next = m_library.nextSortIndex(target)) {
            sortIndex = *next;
        } else {
            for (const Snippet *member : target->snippets())
                sortIndex = std::max(sortIndex, member->sortIndex() + 1);
        }
    }
    s->setSortIndex(sortIndex);
    touch();
}

bool SnippetEditorModel::canTestTemplate() const
{
    return !Unicode::trimmedWhiteSpace(body()).isEmpty();
}

TemplateTestRun SnippetEditorModel::makeTestRun() const
{
    return TemplateTestRun::make(body(), m_library.clock().now(), QTimeZone::systemTimeZone());
}

QString SnippetEditorModel::textStyleToolTip() const
{
    return isMonospaced() ? tr("Text style: monospaced") : tr("Text style: proportional");
}

std::optional<QString> SnippetEditorModel::sourceText() const
{
    if (!m_snippet || !m_snippet->sourceAppName())
        return std::nullopt;
    return tr("From %1").arg(*m_snippet->sourceAppName());
}

std::optional<QString> SnippetEditorModel::sourceToolTip() const
{
    if (!m_snippet || !m_snippet->sourceAppName())
        return std::nullopt;
    return tr("Captured from %1").arg(*m_snippet->sourceAppName());
}

QString SnippetEditorModel::useCountText() const
{
    const qint64 count = m_snippet ? m_snippet->useCount() : 0;
    return tr("Used %n time(s)", nullptr, int(std::min<qint64>(count, std::numeric_limits<int>::max())));
}

void SnippetEditorModel::leave()
{
    if (m_left)
        return;
    commitTags();
    m_left = true;
}

const QList<SnippetEditorModel::BuiltInToken> &SnippetEditorModel::builtInTokens()
{
    // Shown as written.
    static const QList<BuiltInToken> tokens {
        {QStringLiteral("Clipboard text"), QStringLiteral("{{clipboard}}")},
        {QStringLiteral("Today\u2019s date"), QStringLiteral("{{date}}")},
        {QStringLiteral("Date and time"), QStringLiteral("{{datetime}}")},
        {QStringLiteral("Caret position"), QStringLiteral("{{cursor}}")},
    };
    return tokens;
}

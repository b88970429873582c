#pragma once

#include "core/TextSelection.h"
#include "library/TemplateTestRun.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <optional>

class Snippet;
class SnippetFolder;
class SnippetLibrary;

// The rules of the snippet editor, for one snippet of the main context. Every write goes straight
// into the snippet; nothing here saves (the window's next save does).
//
// While the editor is on screen, every change of the title, keyword or body, whoever made it, has
// its U+0000 removed and sets `updatedAt`. The tag text becomes `tags` only when committed. Once
// the snippet was deleted the editor writes nothing more into it: a write into a deleted row would
// bring it back or make every later save fail.
// Main thread only.
class SnippetEditorModel : public QObject
{
    Q_OBJECT

public:
    SnippetEditorModel(Snippet *snippet, SnippetLibrary &library, QObject *parent = nullptr);
    ~SnippetEditorModel() override;

    // The snippet while it can still be edited: not deleted, still in its context.
    Snippet *snippet() const;

    QString title() const;
    QString trigger() const;
    QString body() const;
    bool isMonospaced() const;
    void setTitle(const QString &title);
    void setTrigger(const QString &trigger);
    void setBody(const QString &body);
    void setMonospaced(bool monospaced);

    QString tagsText() const { return m_tagsText; }
    void setTagsText(const QString &text);
    // The tag text parsed; written with `updatedAt` only when the list differs. True when written.
    bool commitTags();

    // The body editor's selection as last reported: none, one range or several.
    const std::optional<QList<TextSelection>> &bodySelection() const { return m_bodySelection; }
    void setBodySelection(std::optional<QList<TextSelection>> selection);
    // Replaces the one selected range of the body, or appends when there is no single range that
    // still lies inside the body.
    void insertToken(const QString &text);

    // The folders the picker offers, by sortIndex, then createdAt.
    QList<SnippetFolder *> folders() const;
    // The snippet's folder, or none for "No folder".
    std::optional<QUuid> selectedFolderID() const;
    // Files the snippet last in that folder (an id no folder has means no folder), then touches it.
    void selectFolder(const std::optional<QUuid> &folderId);

    bool canTestTemplate() const;
    // A new run over the current body, at the library clock's now and the system's zone.
    TemplateTestRun makeTestRun() const;

    QString textStyleToolTip() const;
    // "From <app>" and its tooltip, or none without a source application.
    std::optional<QString> sourceText() const;
    std::optional<QString> sourceToolTip() const;
    QString useCountText() const;

    // The editor leaves the screen: the tags are committed (unless the snippet is gone) and
    // changes by others are no longer watched.
    void leave();
    bool hasLeft() const { return m_left; }

    struct BuiltInToken
    {
        QString title;
        QString token;
    };
    // The "Filled in for you" entries, in menu order.
    static const QList<BuiltInToken> &builtInTokens();

signals:
    // A property of the snippet that the editor shows changed.
    void snippetChanged();
    void tagsTextChanged();
    void foldersChanged();

private:
    enum class TextProperty { Title, Trigger, Body };
    void textChanged(TextProperty property);
    void touch();

    QPointer<Snippet> m_snippet;
    SnippetLibrary &m_library;
    QString m_tagsText;
    std::optional<QList<TextSelection>> m_bodySelection;
    bool m_left = false;
};

/*
 * Checks the model behind the snippet editor, both on the live snippet and on what the store holds
 * after a save. Most tests follow one path: create rows, save them, build the editor, move the
 * clock with later(), act, and compare updatedAt() with the time later() returned. The editor
 * changes the snippet in memory and leaves saving to others, so stored values are compared after
 * an explicit saved(). It also watches the snippet for changes made elsewhere, from its
 * construction until leave(). The order of these steps matters: a clock moved too early or an
 * editor built too late would test something else.
 */
#include "LibraryStoreFixture.h"

#include "library/SnippetEditorModel.h"
#include "tests/core/SampleSnippets.h"

#include <QSignalSpy>

namespace {

const QChar nul(u'\0');

// Joins two halves around the NUL, because fromUtf8() on a plain C string stops at the first NUL
// and would drop the rest. withNul("a", "b") is three characters long.
QString withNul(const char *before, const char *after)
{
    return QString::fromUtf8(before) + nul + QString::fromUtf8(after);
}

} // namespace

class SnippetEditorModelTest : public LibraryStoreFixture
{
};

// Whoever writes a text of the snippet while it is edited, U+0000 goes and the change is stamped;
// what reaches the file after the next save holds none.
TEST_F(SnippetEditorModelTest, EveryWriterOfATextLosesItsNulAndStampsTheChange)
{
    enum class Field { title, trigger, body };
    // "other" writes to the snippet directly and goes round the editor, as another part of the
    // application would.
    enum class Writer { editor, other };
    struct Row
    {
        const char *name;
        Field field;
        Writer writer;
        QString written;
        QString kept;
    };
    // The fourth row has two NULs, one inside and one at the end, so removing just the first would
    // fail. The last row has none and shows that an ordinary edit is stamped as well.
    const QList<Row> rows {
        {"title pasted with a NUL", Field::title, Writer::editor, withNul("a", "b"), QStringLiteral("ab")},
        {"a lone NUL typed in the body", Field::body, Writer::editor, withNul("body", ""), QStringLiteral("body")},
        {"keyword from another writer", Field::trigger, Writer::other, withNul("/k", "w"), QStringLiteral("/kw")},
        {"body from another writer", Field::body, Writer::other, withNul("x", "y") + nul, QStringLiteral("xy")},
        {"plain keystroke", Field::title, Writer::editor, QStringLiteral("Titled"), QStringLiteral("Titled")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Snippet *s = snippet(QStringLiteral("Title"));
        saved();
        // Built before the write: for the "other" rows it is the editor's watch on the snippet
        // that cleans the text and stamps the change.
        SnippetEditorModel editor(s, library());
        // Moves the time on after the snippet was created, so a missing stamp cannot pass by being
        // equal to the old one.
        const QDateTime at = later();
        switch (row.field) {
        case Field::title:
            row.writer == Writer::editor ? editor.setTitle(row.written) : s->setTitle(row.written);
            break;
        case Field::trigger:
            row.writer == Writer::editor ? editor.setTrigger(row.written) : s->setTrigger(row.written);
            break;
        case Field::body:
            row.writer == Writer::editor ? editor.setBody(row.written) : s->setBody(row.written);
            break;
        }
        const QString now = row.field == Field::title ? s->title()
            : row.field == Field::trigger             ? s->trigger()
                                                      : s->body();
        EXPECT_EQ(now, row.kept);
        EXPECT_EQ(s->updatedAt(), at);
        // The column names follow the fields except for the trigger, which is kept in
        // trigger_text.
        const char *column = row.field == Field::title ? "title"
            : row.field == Field::trigger              ? "trigger_text"
                                                       : "body";
        // What the row held when it was first saved: the title given above, the fixture's default
        // body, and no trigger.
        const QString before = row.field == Field::title ? QStringLiteral("Title")
            : row.field == Field::body                   ? QStringLiteral("body")
                                                         : QString();
        EXPECT_EQ(stored(s, QString::fromLatin1(column)).toString(), before) << "the editor never saves";
        saved();
        EXPECT_EQ(stored(s, QString::fromLatin1(column)).toString(), row.kept);
    }
}

TEST_F(SnippetEditorModelTest, TheTagTextBecomesTagsOnlyWhenTheListDiffers)
{
    // "written" is both what commitTags() returns and whether the change is stamped; "shown" is
    // the tag text after the commit.
    struct Row
    {
        const char *name;
        QStringList before;
        QString typed;
        QStringList after;
        QString shown;
        bool written;
    };
    const QStringList ab {QStringLiteral("a"), QStringLiteral("b")};
    // The same letter as one code point and as an e with a combining accent. QString's == tells
    // the two apart, so comparing the strings as they are would give two tags.
    const QString nfc = QStringLiteral("caf\u00e9");
    const QString nfd = QStringLiteral("cafe\u0301");
    // The typed text is parsed first and the resulting lists are compared. "#a, b, a" loses its
    // hash and its repeat, gives a and b again, and so nothing is written and the text stays as
    // typed. "b,a" gives a new order, so it is written and shown again as "b, a". Of two equal
    // forms the first one typed is kept.
    const QList<Row> rows {
        {"same list, no blanks", ab, QStringLiteral("a,b"), ab, QStringLiteral("a,b"), false},
        {"trailing comma", ab, QStringLiteral("a, b,"), ab, QStringLiteral("a, b,"), false},
        {"hash and repeat", ab, QStringLiteral("#a, b, a"), ab, QStringLiteral("#a, b, a"), false},
        {"NUL inside the text", ab, withNul("a", ",b"), ab, withNul("a", ",b"), false},
        {"new order", ab, QStringLiteral("b,a"), {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("b, a"),
            true},
        {"commas and blanks only", ab, QStringLiteral(", ,  ,"), {}, QString(), true},
        {"NUL removed before parsing", {}, withNul("c", "d"), {QStringLiteral("cd")}, QStringLiteral("cd"), true},
        {"case makes two tags", {}, QStringLiteral("Work, work"), {QStringLiteral("Work"), QStringLiteral("work")},
            QStringLiteral("Work, work"), true},
        {"canonically equal forms are one tag", {}, nfc + QStringLiteral(", ") + nfd, {nfc}, nfc, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Snippet *s = snippet(QStringLiteral("Tagged"), 0, nullptr, row.before);
        saved();
        const QDateTime before = s->updatedAt();
        SnippetEditorModel editor(s, library());
        EXPECT_EQ(editor.tagsText(), row.before.join(QStringLiteral(", ")));
        editor.setTagsText(row.typed);
        // Moved between typing and committing, so the stamp is shown to be the time of the commit
        // and not of the typing.
        const QDateTime at = later();
        EXPECT_EQ(s->updatedAt(), before) << "typing tags alone changes nothing";
        // A commit that changes nothing must not stamp, or merely passing through the tag field
        // would make a snippet look recently edited.
        EXPECT_EQ(editor.commitTags(), row.written);
        EXPECT_EQ(s->tags(), row.after);
        EXPECT_EQ(editor.tagsText(), row.shown);
        EXPECT_EQ(s->updatedAt(), row.written ? at : before);
    }
}

TEST_F(SnippetEditorModelTest, ATokenReplacesTheOneSelectedRangeOrGoesToTheEnd)
{
    struct Row
    {
        const char *name;
        std::optional<QList<TextSelection>> selection;
        QString body;
    };
    // A selection is a start and an end offset, with the end not included: 6 to 11 covers "world"
    // in the 11 characters of "Hello world". A token goes into the text for exactly one range that
    // fits; a range such as 3 to 20 is not cut to size, and the token is appended instead.
    const QList<Row> rows {
        {"no selection recorded", std::nullopt, QStringLiteral("Hello world{{date}}")},
        {"insertion point", QList<TextSelection> {{5, 5}}, QStringLiteral("Hello{{date}} world")},
        {"selected stretch", QList<TextSelection> {{6, 11}}, QStringLiteral("Hello {{date}}")},
        {"insertion point at the end", QList<TextSelection> {{11, 11}}, QStringLiteral("Hello world{{date}}")},
        {"several ranges", QList<TextSelection> {{0, 1}, {3, 4}}, QStringLiteral("Hello world{{date}}")},
        {"range past the end", QList<TextSelection> {{3, 20}}, QStringLiteral("Hello world{{date}}")},
        {"empty list", QList<TextSelection> {}, QStringLiteral("Hello world{{date}}")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Snippet *s = snippet(QStringLiteral("T"), 0, nullptr, {}, QStringLiteral("Hello world"));
        saved();
        SnippetEditorModel editor(s, library());
        editor.setBodySelection(row.selection);
        const QDateTime at = later();
        editor.insertToken(QStringLiteral("{{date}}"));
        EXPECT_EQ(s->body(), row.body);
        EXPECT_EQ(s->updatedAt(), at);
        // After a token goes in at 5, the selection is still 5 to 5, in front of that token. A
        // second token inserted without a new selection would land before the first.
        EXPECT_EQ(editor.bodySelection(), row.selection) << "the selection is left as it was";
    }
}

TEST_F(SnippetEditorModelTest, ChoosingAFolderFilesTheSnippetLastThere)
{
    struct Row
    {
        const char *name;
        bool startsInTarget;
        qint64 sortIndex;
        bool toTarget; // else "No folder"
        bool unknownId;
        qint64 expected;
    };
    // The new index is one more than the highest in the target folder, and the snippet's own old
    // index counts too. Coming from 7 into 0, 1, 2 it gets 8, and coming from 0 it gets 3. Without
    // a folder it gets 0.
    const QList<Row> rows {
        {"unfiled at 7 into 0, 1, 2", false, 7, true, false, 8},
        {"unfiled at 0 into 0, 1, 2", false, 0, true, false, 3},
        {"already there moves to the end", true, 1, true, false, 3},
        {"no folder gives 0 beside other unfiled 0", true, 5, false, false, 0},
        {"an id no folder has means no folder", true, 5, true, true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SnippetFolder *target = folder(QStringLiteral("Target"), 1);
        folder(QStringLiteral("Other"), 2);
        // Index 1 is left open for the row whose edited snippet already sits there; for the rows
        // that start outside the folder it is filled below.
        for (const qint64 index : {0, 2})
            snippet(QStringLiteral("member"), index, target);
        // An unfiled snippet that already has index 0, so the rows ending without a folder show
        // that this value may repeat there.
        snippet(QStringLiteral("loose"), 0);
        if (!row.startsInTarget)
            snippet(QStringLiteral("member"), 1, target);
        Snippet *edited = snippet(QStringLiteral("edited"), row.sortIndex, row.startsInTarget ? target : nullptr);
        saved();
        SnippetEditorModel editor(edited, library());
        const QDateTime at = later();
        // Three cases: no choice at all, the target's id, and a fresh id that belongs to no
        // folder, as when the folder has gone while the picker still offered it.
        const std::optional<QUuid> choice
            = !row.toTarget ? std::nullopt : std::optional<QUuid>(row.unknownId ? QUuid::createUuid() : target->uuid());
        editor.selectFolder(choice);
        EXPECT_EQ(edited->folder(), row.toTarget && !row.unknownId ? target : nullptr);
        // An unknown id is not remembered: the editor reports no folder, in step with the snippet.
        EXPECT_EQ(editor.selectedFolderID(), row.toTarget && !row.unknownId ? choice : std::nullopt);
        EXPECT_EQ(edited->sortIndex(), row.expected);
        EXPECT_EQ(edited->updatedAt(), at);
        saved();
        EXPECT_EQ(stored(edited, QStringLiteral("sort_index")).toLongLong(), row.expected);
        // Each row starts from folders of its own.
        for (SnippetFolder *f : editor.folders())
            context().remove(f);
        // Saves the removal before the next row creates its own Target and Other.
        saved();
    }
}

TEST_F(SnippetEditorModelTest, ThePickerListsFoldersByOrderThenAge)
{
    // The oldest folder has the highest order value, so it comes last only if order is compared
    // before age.
    SnippetFolder *late = folder(QStringLiteral("late"), 2);
    // The clock moves only when told to. Without these steps the two folders with order 1 would
    // have the same age and nothing would decide between them.
    m_clock.advance(std::chrono::seconds(1));
    SnippetFolder *first = folder(QStringLiteral("first"), 0);
    SnippetFolder *tieOlder = folder(QStringLiteral("tie older"), 1);
    m_clock.advance(std::chrono::seconds(1));
    SnippetFolder *tieNewer = folder(QStringLiteral("tie newer"), 1);
    Snippet *s = snippet(QStringLiteral("s"));
    saved();
    SnippetEditorModel editor(s, library());
    EXPECT_EQ(editor.folders(), (QList<SnippetFolder *> {first, tieOlder, tieNewer, late}));
    // Attached after the first list is built, so inserting the folder and saving it must together
    // give one signal.
    QSignalSpy changed(&editor, &SnippetEditorModel::foldersChanged);
    folder(QStringLiteral("new"), 3);
    saved();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editor.folders().size(), 5);
}

// The tags typed are committed when the editor leaves, but never into a snippet deleted
// meanwhile: the deleted row stays deleted and every later save still works.
TEST_F(SnippetEditorModelTest, LeavingCommitsTagsButNeverIntoADeletedSnippet)
{
    {
        Snippet *s = snippet(QStringLiteral("kept"));
        saved();
        SnippetEditorModel editor(s, library());
        // Typed but not committed; leave() has to do it.
        editor.setTagsText(QStringLiteral("x, y"));
        const QDateTime at = later();
        editor.leave();
        EXPECT_EQ(s->tags(), (QStringList {QStringLiteral("x"), QStringLiteral("y")}));
        EXPECT_EQ(s->updatedAt(), at);
        saved();
        EXPECT_EQ(stored(s, QStringLiteral("tags")).toString(), QStringLiteral("[\"x\",\"y\"]"));
        // After leaving, others' changes are not the editor's to stamp.
        const QDateTime stamped = s->updatedAt();
        // The clock moves again, so a stamp made after leaving would show as a different time.
        later();
        // The editor object still exists here. Having left, it no longer reacts to a NUL written
        // by someone else.
        s->setTitle(withNul("a", "b"));
        EXPECT_EQ(s->updatedAt(), stamped);
    }
    // Both stages of a deletion matter: removed from the context with the row still in the store,
    // and removed from both.
    for (const bool savedDeletion : {true, false}) {
        SCOPED_TRACE(savedDeletion ? "deletion saved" : "deletion pending");
        Snippet *s = snippet(QStringLiteral("doomed"));
        Snippet *other = snippet(QStringLiteral("other"));
        saved();
        // The id is taken while the snippet still exists, in the form the uuid column is searched
        // by: upper case, without braces.
        const QString uuid = s->uuid().toString(QUuid::WithoutBraces).toUpper();
        SnippetEditorModel editor(s, library());
        editor.setTagsText(QStringLiteral("typed"));
        context().remove(s);
        if (savedDeletion)
            saved();
        // Leaving with typed tags, inserting a token and choosing a folder would each write to the
        // snippet; after its removal, all three must do nothing.
        editor.leave();
        editor.insertToken(QStringLiteral("{{date}}"));
        editor.selectFolder(std::nullopt);
        EXPECT_TRUE(s->tags().isEmpty());
        // A change to a second snippet gives the next save real work, so a leftover write to the
        // deleted row that broke saving would be noticed here.
        other->setTitle(QStringLiteral("other, renamed"));
        saved();
        // Zero rows shows that the late calls did not bring the snippet back.
        EXPECT_EQ(scalar(*m_container, QStringLiteral("SELECT COUNT(*) FROM snippet WHERE uuid=?"), {uuid}).toInt(), 0);
        EXPECT_EQ(stored(other, QStringLiteral("title")).toString(), QStringLiteral("other, renamed"));
        context().remove(other);
        saved();
    }
}

TEST_F(SnippetEditorModelTest, TheTemplateTestNeedsABodyWithMoreThanWhiteSpace)
{
    // The white space goes beyond blanks and line breaks to U+2028 and the no-break space U+00A0.
    // One visible character is enough to allow the test.
    const QList<std::pair<QString, bool>> rows {
        {QString(), false},
        {QStringLiteral(" \t\n\r\u2028\u00a0"), false},
        {QStringLiteral("  x "), true},
    };
    for (const auto &[body, enabled] : rows) {
        Snippet *s = snippet(QStringLiteral("t"), 0, nullptr, {}, body);
        SnippetEditorModel editor(s, library());
        EXPECT_EQ(editor.canTestTemplate(), enabled) << qPrintable(body);
    }
}

TEST_F(SnippetEditorModelTest, TheFooterCountsUsesAndNamesTheSource)
{
    Snippet *s = snippet(QStringLiteral("t"));
    SnippetEditorModel editor(s, library());
    // A snippet without a source gives no text at all, not an empty string, so a view can leave
    // the label out.
    EXPECT_EQ(editor.sourceText(), std::nullopt);
    EXPECT_EQ(editor.sourceToolTip(), std::nullopt);
    const QList<std::pair<qint64, QString>> counts {
        {0, QStringLiteral("Used 0 times")}, {1, QStringLiteral("Used 1 time")}, {2, QStringLiteral("Used 2 times")}};
    // The text is asked for right after the count changes on the snippet, with nothing refreshed
    // in between. 1 alone takes the singular; 0 reads "0 times".
    for (const auto &[count, text] : counts) {
        s->setUseCount(count);
        EXPECT_EQ(editor.useCountText(), text);
    }
    // The name is put into the text as it is, tags included. A view that shows it has to treat it
    // as plain text, or the name would be drawn as bold markup.
    s->setSourceAppName(QStringLiteral("<b>Mail</b>"));
    EXPECT_EQ(editor.sourceText(), QStringLiteral("From <b>Mail</b>"));
    EXPECT_EQ(editor.sourceToolTip(), QStringLiteral("Captured from <b>Mail</b>"));
    // The snippet starts out monospaced here, so the call below is a real change of style.
    EXPECT_EQ(editor.textStyleToolTip(), QStringLiteral("Text style: monospaced"));
    editor.setMonospaced(false);
    EXPECT_EQ(editor.textStyleToolTip(), QStringLiteral("Text style: proportional"));
}

TEST_F(SnippetEditorModelTest, ATemplateTestStartsFromTheBodyAtTheLibraryClock)
{
    Snippet *s = snippet(QStringLiteral("t"), 0, nullptr, {}, QStringLiteral("Hi {{name=Sam}} on {{date}}"));
    SnippetEditorModel editor(s, library());
    // The time comes from the fixture's clock and not from the system, so it can be compared
    // exactly.
    const TemplateTestRun run = editor.makeTestRun();
    EXPECT_EQ(run.templateText, s->body());
    EXPECT_EQ(run.now, m_clock.now());
    // The run starts without clipboard text; whoever shows the test has to load it.
    EXPECT_EQ(run.clipboard, std::nullopt);
    // The part after the equals sign is the default, so {{name=Sam}} starts with Sam already
    // filled in.
    EXPECT_EQ(run.values.value(QStringLiteral("name")), QStringLiteral("Sam"));
}

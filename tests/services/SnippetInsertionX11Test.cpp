/*
 * Inserts snippets through the real X server into other processes and compares what arrives there
 * and what is left on the clipboard. The targets are small test programs that report their text,
 * caret, keys and pastes, and in one test a real xfce4-terminal. A test brings its target to the
 * front, records it as an InsertionTarget and hands that to the service, which checks it again
 * before pasting. As the other processes answer in their own time, results are mostly awaited and
 * not read at once, and the clipboard count is noted before a copy so that its arrival can be
 * waited for.
 */
#include "tests/services/X11Fixture.h"

#include "core/TemplateExpansion.h"
#include "tests/support/Xdotool.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString binaryType = QStringLiteral("application/x-quorvelle-test");
// The length is given because the data begins with a zero byte: five raw bytes and the ten
// characters of " quorvelle" make 15.
const QByteArray binaryData("\x00\x01\x02\xfe\xff quorvelle", 15);

class SnippetInsertionX11Test : public X11Fixture
{
};

// A file that does not exist yet reads the same as an empty one, so an empty result means that no
// input has arrived in either case.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xfce4-terminal with its default settings, running `cat` into a file: what reaches the terminal
// as input lands there.
class Xfce4Terminal
{
public:
    Xfce4Terminal()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Own configuration and data folders keep the settings of the user who runs the tests out
        // of it, since those could turn off the question before a multi-line paste.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // Without --disable-server the command could pass the window to a terminal that is already
        // running, and the search by process id below would not find it. The exec replaces the
        // shell with cat, and echo is off, so the input goes to the file alone.
        m_process.start(QStringLiteral("xfce4-terminal"),
            {QStringLiteral("--disable-server"), QStringLiteral("-x"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("stty -echo; exec cat > '%1'").arg(received())});
        // The search may list several windows, one per line, and the first is taken. If the
        // terminal does not start or nothing is found, window stays 0, which the test asserts on.
        if (m_process.waitForStarted(30000))
            window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(m_process.processId())})
                         .section(QLatin1Char('\n'), 0, 0)
                         .toULongLong();
    }
    ~Xfce4Terminal()
    {
        m_process.terminate();
        // The terminal gets ten seconds to end by itself before it is killed. The last wait
        // collects it in both cases, so it no longer uses the folder when that is removed.
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    QString received() const { return m_folder.filePath(QStringLiteral("received")); }
    qint64 pid() const { return m_process.processId(); }

    quint64 window = 0;

private:
    // Declared before the process and so destroyed after it, which keeps the folder there as long
    // as the terminal can write to it.
    QTemporaryDir m_folder;
    QProcess m_process;
};

TEST_F(SnippetInsertionX11Test, PastesAtTheCursorAndGivesTheUsersClipboardBackByteForByte)
{
    TargetProcess editor({});
    ASSERT_TRUE(editor.waitReady());
    ASSERT_TRUE(editor.activate());
    const qint64 seen = clipboard.changeCount();
    ASSERT_TRUE(editor.setClipboard(
        {{ClipboardPort::plainTextType, QByteArrayLiteral("user's text")}, {binaryType, binaryData}}));
    ASSERT_TRUE(waitForClipboardChange(clipboard, seen));

    const std::optional<InsertionTarget> target = InsertionTarget::current(windows);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->pid, editor.pid);
    EXPECT_EQ(target->window, editor.window);
    EXPECT_EQ(target->pasteStyle, PasteStyle::standard);

    // The outer optional tells whether the callback has run, the inner one whether the clipboard
    // had text.
    std::optional<std::optional<QString>> userText;
    borrower.currentText([&](std::optional<QString> text) { userText = std::move(text); });
    ASSERT_EVENTUALLY(userText.has_value());
    EXPECT_EQ(*userText, QStringLiteral("user's text"));
    const ExpandedSnippet expanded = ExpandedSnippet::expand(
        u"héllo 👋{{cursor}} wörld", {}, ExpansionContext {*userText, QDateTime::currentDateTime(), {}});
    const QString text = QStringLiteral("héllo 👋 wörld");
    ASSERT_EQ(expanded.text, text);
    // The cursor mark stands before " wörld", so the caret goes back six steps from the end.
    EXPECT_EQ(insertAndWait(service, expanded.text, int(expanded.caretRewind), target), InsertionOutcome::pasted);
    EXPECT_EVENTUALLY(editor.text == text);
    // The caret counts UTF-16 units: "héllo " has six and the emoji two, so it must stand at 8 of
    // 14.
    EXPECT_EVENTUALLY(editor.caret == int(QStringLiteral("héllo 👋").size()));

    // The binary format is missing from the snippet's own write, so its presence shows that the
    // restore has taken place.
    const auto after = editor.clipboardWhen([](const auto &formats) { return formats.contains(binaryType); });
    EXPECT_EQ(after.value(ClipboardPort::plainTextType), QByteArrayLiteral("user's text"));
    EXPECT_EQ(after.value(binaryType), binaryData);
    EXPECT_FALSE(after.contains(SnippetInsertionService::transientPasteboardType));
    EXPECT_FALSE(after.contains(SnippetInsertionService::passwordManagerHintType));
}

TEST_F(SnippetInsertionX11Test, PastesIntoTheWindowUnderAClosingPopupPanel)
{
    TargetProcess editor({});
    ASSERT_TRUE(editor.waitReady());
    ASSERT_TRUE(editor.activate());
    const auto target = InsertionTarget::current(windows);
    ASSERT_TRUE(target);

    // The panel: a popup that takes the keyboard while the target keeps the input focus.
    QWidget panel(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    panel.resize(300, 80);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(target->isCurrent(windows)) << "showing the panel did not take the focus";

    std::optional<InsertionOutcome> outcome;
    service.insert(
        QStringLiteral("from the panel"), 0, InsertionMode::paste, target, [&] { panel.hide(); },
        [&](InsertionOutcome o) { outcome = o; });
    // Holds right after the call, before any events are processed: insert hides the panel itself
    // and does not leave that to a timer. The paste keys would otherwise go to the popup that
    // holds the keyboard.
    EXPECT_FALSE(panel.isVisible());
    ASSERT_EVENTUALLY(outcome.has_value());
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    EXPECT_EVENTUALLY(editor.text == QStringLiteral("from the panel"));
}

TEST_F(SnippetInsertionX11Test, LargeBinaryClipboardContentsComeBackWhole)
{
    TargetProcess editor({});
    ASSERT_TRUE(editor.waitReady());
    ASSERT_TRUE(editor.activate());
    QByteArray large(3 * 1024 * 1024, '\0');
    // The pattern repeats after 251 bytes, a prime, so a lost or swapped block with a power of two
    // as its size would shift it and show up. The product reaches about 24.9 billion, hence the
    // 64-bit type.
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((qint64(i) * 7919) % 251);
    const qint64 seen = clipboard.changeCount();
    ASSERT_TRUE(editor.setClipboard({{binaryType, large}}));
    ASSERT_TRUE(waitForClipboardChange(clipboard, seen));

    EXPECT_EQ(
        insertAndWait(service, QStringLiteral("x"), 0, InsertionTarget::current(windows)), InsertionOutcome::pasted);
    EXPECT_EVENTUALLY(editor.text == QStringLiteral("x"));
    const auto after = editor.clipboardWhen([](const auto &formats) { return formats.contains(binaryType); });
    EXPECT_EQ(after.value(binaryType), large);
}

TEST_F(SnippetInsertionX11Test, TerminalsGetCtrlShiftVAndXtermGetsShiftInsertWithPrimary)
{
    {
        TargetProcess terminal({QStringLiteral("--keys"), QStringLiteral("--class"), QStringLiteral("Xfce4-terminal")});
        ASSERT_TRUE(terminal.waitReady());
        ASSERT_TRUE(terminal.activate());
        const auto target = InsertionTarget::current(windows);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->pasteStyle, PasteStyle::terminal);
        EXPECT_EQ(insertAndWait(service, QStringLiteral("ls -l"), 0, target), InsertionOutcome::pasted);
        // A size of exactly one also rules out a second paste keystroke.
        ASSERT_EVENTUALLY(terminal.keys.size() == 1);
        EXPECT_EQ(terminal.keys[0].keycode, 55u);
        // The state is the X modifier mask: Shift is 0x1 and Control 0x4, together 0x5.
        EXPECT_EQ(terminal.keys[0].state, 0x5u) << "Shift and Control";
    }
    {
        TargetProcess xterm({QStringLiteral("--keys"), QStringLiteral("--class"), QStringLiteral("XTerm")});
        ASSERT_TRUE(xterm.waitReady());
        ASSERT_TRUE(xterm.activate());
        const auto target = InsertionTarget::current(windows);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->pasteStyle, PasteStyle::primarySelection);
        EXPECT_EQ(insertAndWait(service, QStringLiteral("pwd"), 0, target), InsertionOutcome::pasted);
        ASSERT_EVENTUALLY(xterm.keys.size() == 1);
        EXPECT_EQ(xterm.keys[0].keycode, 118u) << "Insert";
        EXPECT_EQ(xterm.keys[0].state, 0x1u) << "Shift";
        // The target notes PRIMARY along with the key, so this shows that the snippet was there
        // when Shift+Insert arrived and not just afterwards.
        EXPECT_EQ(xterm.keys[0].primary, QStringLiteral("pwd"));
    }
}

TEST_F(SnippetInsertionX11Test, StopsWithTheTargetUntouched)
{
    TargetProcess editor({});
    TargetProcess other({QStringLiteral("--class"), QStringLiteral("OtherEditor")});
    ASSERT_TRUE(editor.waitReady());
    ASSERT_TRUE(other.waitReady());
    ASSERT_TRUE(editor.activate());
    const auto target = InsertionTarget::current(windows);
    ASSERT_TRUE(target);

    // Focus moved to another window after the target was recorded.
    ASSERT_TRUE(other.activate());
    EXPECT_EQ(insertAndWait(service, QStringLiteral("moved"), 0, target), InsertionOutcome::stopped);

    // The user copies within the wait.
    ASSERT_TRUE(editor.activate());
    const qint64 seen = clipboard.changeCount();
    std::optional<InsertionOutcome> copied;
    service.insert(
        QStringLiteral("copied"), 0, InsertionMode::paste, target, {}, [&](InsertionOutcome o) { copied = o; });
    // The copy comes from the target itself, yet it still stops the request, because nothing has
    // been pasted so far.
    ASSERT_TRUE(editor.setClipboard({{ClipboardPort::plainTextType, QByteArrayLiteral("mine")}}));
    ASSERT_TRUE(waitForClipboardChange(clipboard, seen));
    ASSERT_EVENTUALLY(copied.has_value());
    EXPECT_EQ(copied, InsertionOutcome::stopped);

    // A newer request within the wait.
    std::optional<InsertionOutcome> first;
    service.insert(
        QStringLiteral("first"), 0, InsertionMode::paste, target, {}, [&](InsertionOutcome o) { first = o; });
    // Short enough to stay within the 60 ms wait, so the first request is still pending when the
    // second arrives.
    QTest::qWait(20);
    EXPECT_EQ(insertAndWait(service, QStringLiteral("second"), 0, target), InsertionOutcome::pasted);
    EXPECT_EQ(first, InsertionOutcome::stopped);
    // The text is the whole content of the editor, so it also shows that none of the three stopped
    // snippets got in.
    EXPECT_EVENTUALLY(editor.text == QStringLiteral("second"));

    EXPECT_EQ(other.text, QString());
    EXPECT_EQ(editor.clipboard().value_or(QMap<QString, QByteArray>()).value(ClipboardPort::plainTextType),
        QByteArrayLiteral("mine"));
}

TEST_F(SnippetInsertionX11Test, TheRestoreWaitsForTheTargetsFetchNotAClipboardManagers)
{
    TargetProcess manager({QStringLiteral("--class"), QStringLiteral("ClipboardManager")});
    // Reads the clipboard well after the restore delay, within the wait for its fetch.
    TargetProcess slow({QStringLiteral("--keys"), QStringLiteral("--paste-after"), QStringLiteral("500")});
    ASSERT_TRUE(manager.waitReady());
    ASSERT_TRUE(slow.waitReady());
    ASSERT_TRUE(manager.watchClipboard());
    const qint64 seen = clipboard.changeCount();
    ASSERT_TRUE(slow.setClipboard({{ClipboardPort::plainTextType, QByteArrayLiteral("user's text")}}));
    ASSERT_TRUE(waitForClipboardChange(clipboard, seen));
    // Proves that the manager really follows the clipboard. Otherwise its read of the snippet,
    // which must not count as the target's fetch, might never take place.
    ASSERT_EVENTUALLY(manager.managerReads.contains(QStringLiteral("user's text")));
    ASSERT_TRUE(slow.activate());

    EXPECT_EQ(insertAndWait(service, QStringLiteral("from the panel"), 0, InsertionTarget::current(windows)),
        InsertionOutcome::pasted);
    EXPECT_TRUE(manager.managerReads.contains(QStringLiteral("from the panel"))) << "the manager read it at once";
    ASSERT_EVENTUALLY(!slow.pastes.isEmpty());
    // The target read the clipboard 500 ms after the keystroke, later than the 150 ms restore
    // delay. Had the restore gone by the manager's read, the user's text would have been pasted
    // here.
    EXPECT_EQ(slow.pastes, QStringList {QStringLiteral("from the panel")});
    EXPECT_EQ(slow.clipboardWhen(
                      [](const auto &formats) { return formats.value(ClipboardPort::plainTextType) == "user's text"; })
                  .value(ClipboardPort::plainTextType),
        QByteArrayLiteral("user's text"));
}

TEST_F(SnippetInsertionX11Test, AMultiLinePasteIntoATerminalThatAsksFirstArrivesOnceConfirmed)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xfce4-terminal")).isEmpty())
        << "scripts/install-deps installs xfce4-terminal";
    TargetProcess editor({});
    ASSERT_TRUE(editor.waitReady());
    const qint64 seen = clipboard.changeCount();
    ASSERT_TRUE(editor.setClipboard({{ClipboardPort::plainTextType, QByteArrayLiteral("user's text")}}));
    ASSERT_TRUE(waitForClipboardChange(clipboard, seen));

    Xfce4Terminal terminal;
    ASSERT_NE(terminal.window, 0u);
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(terminal.window)});
    const auto target = InsertionTarget::current(windows);
    ASSERT_TRUE(target);
    ASSERT_EQ(target->window, terminal.window);

    // The final newline matters: a terminal in its normal line mode hands input to cat by whole
    // lines, so an unfinished last line would not reach the file.
    const QByteArray text = "first line\nsecond line\n";
    std::optional<InsertionOutcome> outcome;
    service.insert(
        QString::fromUtf8(text), 0, InsertionMode::paste, target, {}, [&](InsertionOutcome o) { outcome = o; });
    // The terminal asks in a window of its own.
    ASSERT_EVENTUALLY(
        windows.current() && windows.current()->pid == terminal.pid() && windows.current()->window != terminal.window);
    // Kept so that the test can make sure the same dialog is still in front before it presses
    // Return. The key goes to whichever window has the focus.
    const quint64 dialog = windows.current()->window;
    // Well past the restore delay and the wait for the target's fetch: the user takes a moment.
    QTest::qWait(2 * SnippetInsertionService::fetchGraceMilliseconds);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(fileContents(terminal.received()), QByteArray()) << "nothing before the user confirms";

    ASSERT_EQ(windows.current()->window, dialog);
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // The text must come from our write, so this fails if the user's clipboard was put back while
    // the dialog was open. The outcome follows only after the restore, which is why it is awaited
    // next.
    EXPECT_EVENTUALLY(fileContents(terminal.received()) == text) << fileContents(terminal.received()).constData();
    ASSERT_EVENTUALLY(outcome.has_value());
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    const auto after = editor.clipboardWhen(
        [](const auto &formats) { return formats.value(ClipboardPort::plainTextType) == "user's text"; });
    EXPECT_EQ(after.value(ClipboardPort::plainTextType), QByteArrayLiteral("user's text"));
}

} // namespace

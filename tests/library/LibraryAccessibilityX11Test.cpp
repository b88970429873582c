/*
 * Shows the snippet editor and the save sheet in real windows and lets a separate Python process
 * look at them from outside, as assistive software would. Each test waits until its window is
 * exposed, runs the probe with this process's id and perhaps the name of a control to press, then
 * compares the names the probe printed. The effect of the press is checked on the widgets
 * themselves.
 */
#include "LibraryStoreFixture.h"

#include "core/WindowRequests.h"
#include "library/SaveScratchpadSnippetSheet.h"
#include "library/SnippetEditorView.h"
#include "tests/support/Eventually.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// Runs the probe without blocking this process's event loop, which answers the probe's questions.
struct Probe
{
    // A member, so that a test can still ask for the exit code after run() has returned.
    QProcess process;
    QStringList lines;

    // False when the probe did not start, crashed or had to be killed. A non-zero exit code still
    // returns true: it is recorded as a test failure here, and the callers check the code
    // themselves.
    bool run(const QStringList &arguments)
    {
        const QString script
            = qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/library/atspi-probe.py");
        // The system Python, which has the Debian bindings.
        process.start(QStringLiteral("/usr/bin/python3"),
            QStringList {script, QString::number(QCoreApplication::applicationPid())} + arguments);
        if (!process.waitForStarted())
            return false;
        // The probe asks in bounded rounds itself; its answers need our event loop, so the wait for
        // its end keeps the loop running. The bound is against a hang only.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000)) {
            process.kill();
            // Collects the killed process, so that its exit status is final below. A kill counts
            // as a crash, which makes run() return false.
            process.waitForFinished();
        }
        lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            ADD_FAILURE() << "probe: " << qPrintable(QString::fromUtf8(process.readAllStandardError()));
        return process.exitStatus() == QProcess::NormalExit;
    }
    bool hasName(const QString &name) const
    {
        for (const QString &line : lines) {
            // A line holds a first column, a tab and the name. The section from 1 onwards is all
            // that follows the first tab, so "x\tSnippet body" gives "Snippet body"; a line
            // without a tab gives an empty name.
            if (line.section(QLatin1Char('\t'), 1) == name)
                return true;
        }
        return false;
    }
};

} // namespace

class LibraryAccessibilityX11Test : public LibraryStoreFixture
{
};

// A screen reader finds every control of the editor by its name, and can press one.
TEST_F(LibraryAccessibilityX11Test, TheEditorsControlsHaveNamesAndAnswerAScreenReader)
{
    Snippet *s = snippet(QStringLiteral("Reply"), 0, nullptr, {QStringLiteral("mail")}, QStringLiteral("Hi"));
    saved();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Library"));
    window.resize(600, 600);
    // Owned by the window, which deletes it at the end of the test.
    auto *editor = new SnippetEditorView(s, library(), {}, &window);
    editor->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Probe probe;
    ASSERT_TRUE(probe.run({QStringLiteral("Details")}));
    EXPECT_EQ(probe.process.exitCode(), 0) << qPrintable(probe.process.readAllStandardError());
    for (const QString &name : {QStringLiteral("Title"), QStringLiteral("Details"), QStringLiteral("Text style"),
             QStringLiteral("Template"), QStringLiteral("Snippet body")}) {
        EXPECT_TRUE(probe.hasName(name)) << qPrintable(name) << "\n" << qPrintable(probe.lines.join(u'\n'));
    }
    // The press opened the details, which start out closed. The check polls, so the press may take
    // effect after the probe has ended.
    EXPECT_EVENTUALLY(editor->tagsField()->isVisible());

    // A second look without a press: these three controls are checked only now that the details
    // are open.
    Probe details;
    ASSERT_TRUE(details.run({}));
    for (const QString &name : {QStringLiteral("Search keyword"), QStringLiteral("Tags"), QStringLiteral("Folder")})
        EXPECT_TRUE(details.hasName(name)) << qPrintable(name) << "\n" << qPrintable(details.lines.join(u'\n'));
}

TEST_F(LibraryAccessibilityX11Test, TheSaveSheetAnswersAScreenReader)
{
    QWidget window;
    window.resize(600, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WindowRequests requests;
    const ScratchpadSnippetDraft draft {QUuid::createUuid(), QStringLiteral("Release notes")};
    // The sheet belongs to the pending draft, so the draft has to be in the requests before the
    // sheet is built.
    requests.setPendingScratchpadSnippet(draft);
    int saves = 0;
    auto *sheet = new SaveScratchpadSnippetSheet(
        draft, requests,
        [&](const QString &, const QString &) {
            ++saves;
            // Clearing the request is what closes the sheet; the handler itself never touches it.
            requests.setPendingScratchpadSnippet(std::nullopt);
        },
        &window);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));

    Probe probe;
    ASSERT_TRUE(probe.run({QStringLiteral("Save snippet")}));
    EXPECT_EQ(probe.process.exitCode(), 0) << qPrintable(probe.process.readAllStandardError());
    for (const QString &name : {QStringLiteral("Save as snippet"), QStringLiteral("Title"),
             QStringLiteral("Snippet text"), QStringLiteral("Cancel"), QStringLiteral("Save snippet")}) {
        EXPECT_TRUE(probe.hasName(name)) << qPrintable(name) << "\n" << qPrintable(probe.lines.join(u'\n'));
    }
    EXPECT_EVENTUALLY(saves == 1);
    EXPECT_EVENTUALLY(!sheet->isVisible());
}

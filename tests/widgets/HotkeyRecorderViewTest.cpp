/*
 * Drives a HotkeyRecorderView in a real window and checks which keys it records, refuses or lets
 * pass, and who else sees them meanwhile. Keys are made in two ways: press() sends an event with a
 * scan code straight to the focused widget, while QTest's clicks pass through the shortcut map but
 * carry no scan code. The recorder's callbacks feed `m_beeps` and `m_reports`, where a finished
 * recording shows as true followed by false.
 */
#include "widgets/HotkeyRecorderView.h"

#include "core/AppSettings.h"
#include "platform/KeyCodes.h"
#include "tests/core/KeyTestPrinters.h"
#include "tests/support/Monospaced.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// X keycodes (evdev + 8) of the keys the tests press, as the X server reports them.
constexpr quint32 xEscape = 9, xDigit1 = 10, xK = 45, xA = 38, xSpace = 65, xF5 = 71, xKeypad1 = 87, xControlL = 37,
                  xShiftL = 50, xSuperL = 133, xCapsLock = 66, xUnknown = 255;

// A recorder in a window with a line edit and a window shortcut, as the settings window has them.
class Recorder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        // The layout hands the widgets added to it to the window as children, so the window
        // deletes them and the fixture keeps plain pointers.
        auto *layout = new QVBoxLayout(m_window.get());
        m_edit = new QLineEdit;
        m_recorder = new HotkeyRecorderView;
        layout->addWidget(m_edit);
        layout->addWidget(m_recorder);
        m_recorder->setCombo(AppSettings::defaultLauncherHotkey());
        m_recorder->setBeep([this] { ++m_beeps; });
        m_recorder->setOnRecordingChange([this](bool recording) { m_reports << recording; });
        m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), m_window.get());
        m_window->show();
        m_window->activateWindow();
        // Qt reports a focus widget only while a window of the application is active, and press()
        // depends on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // The focus goes to the line edit, not the recorder, so a key that recording failed to
        // take would show up there as text.
        m_edit->setFocus();
    }

    // A key press as the X server delivers it: Qt key, modifiers and the native scan code.
    bool press(int key, Qt::KeyboardModifiers modifiers, quint32 xKeycode, const QString &text = QString(),
        bool autoRepeat = false)
    {
        // The two zeros are the native virtual key and native modifiers, which these tests leave
        // unset.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, xKeycode, 0, 0, text, autoRepeat);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QApplication::sendEvent(target, &event);
        // An accepted event is one that somebody consumed; during recording that has to be the
        // recorder.
        return event.isAccepted();
    }

    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_edit = nullptr;
    HotkeyRecorderView *m_recorder = nullptr;
    QShortcut *m_shortcut = nullptr;
    int m_beeps = 0;
    QList<bool> m_reports;
};

} // namespace

TEST_F(Recorder, ClickingTwiceStartsAndStopsAndTheTextsFollow)
{
    EXPECT_EQ(m_recorder->text(), QStringLiteral("Alt+Space"));
    EXPECT_EQ(m_recorder->toolTip(), QStringLiteral("Click, then press the new shortcut"));
    EXPECT_EQ(m_recorder->accessibleName(), QStringLiteral("Shortcut Alt+Space"));
    EXPECT_GE(m_recorder->minimumWidth(), 120);
    EXPECT_TRUE(drawsMonospaced(m_recorder->font()));

    // The second click stops recording without a key, so the old combination comes back in the
    // text.
    QTest::mouseClick(m_recorder, Qt::LeftButton);
    EXPECT_TRUE(m_recorder->isRecording());
    EXPECT_EQ(m_recorder->text(), QStringLiteral("Type shortcut…"));
    EXPECT_EQ(m_recorder->toolTip(), QStringLiteral("Press Esc to cancel"));
    EXPECT_EQ(m_recorder->accessibleName(), QStringLiteral("Recording shortcut"));

    QTest::mouseClick(m_recorder, Qt::LeftButton);
    EXPECT_FALSE(m_recorder->isRecording());
    EXPECT_EQ(m_reports, (QList<bool> {true, false}));
    EXPECT_EQ(m_recorder->text(), QStringLiteral("Alt+Space"));

    // Stopping twice reports once.
    m_recorder->stopRecording();
    EXPECT_EQ(m_reports, (QList<bool> {true, false}));
}

TEST_F(Recorder, KeyPressesWhileRecording)
{
    const auto alt = Qt::AltModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, meta = Qt::MetaModifier;
    // The first and third outcomes end the recording, with a new combination or the old one. The
    // other two keep it running and differ only in the beep.
    enum class Outcome { records, beeps, cancels, ignored };
    const struct
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 xKeycode;
        QString text;
        Outcome outcome;
        // Holds the stored key code, the modifier mask and the label. The code is not the X
        // keycode: K arrives as 45 and is stored as 40. The masks add up, so Ctrl, Shift, Alt and
        // Super give 0x100 + 0x200 + 0x800 + 0x1000 = 0x1B00.
        KeyCombo combo;
        bool autoRepeat = false;
    } rows[] = {
        {"Ctrl+Shift+K", Qt::Key_K, ctrl | shift, xK, "\v", Outcome::records, {40, 0x300, "K"}},
        {"Super+F5 takes the table's label", Qt::Key_F5, meta, xF5, "", Outcome::records, {96, 0x1000, "F5"}},
        {"Alt+Escape records", Qt::Key_Escape, alt, xEscape, "\x1b", Outcome::records, {53, 0x800, "Esc"}},
        {"Alt+Space", Qt::Key_Space, alt, xSpace, " ", Outcome::records, {49, 0x800, "Space"}},
        {"Ctrl+Alt+Shift+Super+A", Qt::Key_A, ctrl | alt | shift | meta, xA, "", Outcome::records, {0, 0x1B00, "A"}},
        // AZERTY's digit key arrives as Key_Ampersand; its place is the digit 1.
        {"AZERTY Ctrl+1", Qt::Key_Ampersand, ctrl, xDigit1, "&", Outcome::records, {18, 0x100, "1"}},
        {"keypad and AltGr flags ignored", Qt::Key_1, ctrl | Qt::KeypadModifier | Qt::GroupSwitchModifier, xKeypad1,
            "1", Outcome::records, {83, 0x100, "1"}},
        {"auto-repeat counts as a press", Qt::Key_K, alt, xK, "k", Outcome::records, {40, 0x800, "K"}, true},
        {"Escape alone", Qt::Key_Escape, Qt::NoModifier, xEscape, "\x1b", Outcome::cancels, {}},
        {"Escape with the keypad flag", Qt::Key_Escape, Qt::KeypadModifier, xEscape, "", Outcome::cancels, {}},
        {"Shift+A", Qt::Key_A, shift, xA, "A", Outcome::beeps, {}},
        {"plain K", Qt::Key_K, Qt::NoModifier, xK, "k", Outcome::beeps, {}},
        {"AltGr+K", Qt::Key_K, Qt::GroupSwitchModifier, xK, "ĸ", Outcome::beeps, {}},
        {"a key with no code", Qt::Key_unknown, ctrl, xUnknown, "", Outcome::beeps, {}},
        {"no scan code at all", Qt::Key_K, ctrl, 0, "", Outcome::beeps, {}},
        {"Ctrl alone", Qt::Key_Control, ctrl, xControlL, "", Outcome::ignored, {}},
        {"Shift with Ctrl held", Qt::Key_Shift, ctrl | shift, xShiftL, "", Outcome::ignored, {}},
        {"Super alone", Qt::Key_Super_L, meta, xSuperL, "", Outcome::ignored, {}},
        {"Caps Lock", Qt::Key_CapsLock, ctrl, xCapsLock, "", Outcome::ignored, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const KeyCombo before = AppSettings::defaultCaptureHotkey();
        // One recorder serves all rows, so the combination, reports and beeps are reset for each.
        m_recorder->setCombo(before);
        m_reports.clear();
        m_beeps = 0;
        // Created after setCombo(), so the spy counts changes that come from the key press alone.
        QSignalSpy changed(m_recorder, &HotkeyRecorderView::comboChanged);
        m_recorder->startRecording();
        // The press must be consumed whatever the outcome. Even a refused key may not reach the
        // line edit.
        EXPECT_TRUE(press(row.key, row.modifiers, row.xKeycode, row.text, row.autoRepeat));
        EXPECT_TRUE(m_edit->text().isEmpty());
        switch (row.outcome) {
        case Outcome::records:
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).value<KeyCombo>(), row.combo);
            EXPECT_EQ(m_recorder->combo(), row.combo);
            EXPECT_EQ(m_recorder->text(), row.combo.displayString());
            EXPECT_EQ(m_reports, (QList<bool> {true, false}));
            EXPECT_EQ(m_beeps, 0);
            break;
        case Outcome::cancels:
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(m_recorder->combo(), before);
            EXPECT_EQ(m_reports, (QList<bool> {true, false}));
            EXPECT_EQ(m_beeps, 0);
            break;
        // Both leave the recorder waiting for another key: Shift+A beeps because Shift alone is
        // not enough, while a bare modifier press may be the start of a combination.
        case Outcome::beeps:
        case Outcome::ignored:
            EXPECT_EQ(changed.count(), 0);
            EXPECT_TRUE(m_recorder->isRecording());
            EXPECT_EQ(m_reports, (QList<bool> {true}));
            EXPECT_EQ(m_beeps, row.outcome == Outcome::beeps ? 1 : 0);
            break;
        }
        // Rows that beeped or were ignored are still recording here. For the others this is a
        // second stop, which reports nothing.
        m_recorder->stopRecording();
    }
}

TEST_F(Recorder, WindowShortcutsAndTheFocusedControlSeeNoKeysWhileRecording)
{
    QSignalSpy shortcut(m_shortcut, &QShortcut::activated);
    // QTest's key clicks go through Qt's shortcut map (a shortcut override first), as real keys do.
    QTest::keyClick(m_edit, Qt::Key_K, Qt::ControlModifier);
    // Shows first that the shortcut and the line edit do react, so the unchanged values during
    // recording mean something.
    EXPECT_EQ(shortcut.count(), 1);
    QTest::keyClick(m_edit, Qt::Key_X);
    EXPECT_EQ(m_edit->text(), QStringLiteral("x"));

    m_recorder->startRecording();
    QTest::keyClick(m_edit, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(m_edit, Qt::Key_Y);
    // Still the values from before recording: neither Ctrl+K nor the letter got through.
    EXPECT_EQ(shortcut.count(), 1);
    EXPECT_EQ(m_edit->text(), QStringLiteral("x"));
    // QTest sets no scan code: these keys have no code, so each beeps.
    EXPECT_EQ(m_beeps, 2);
    EXPECT_TRUE(m_recorder->isRecording());

    // Escape by its scan code ends recording; keys reach their targets again.
    press(Qt::Key_Escape, Qt::NoModifier, xEscape);
    EXPECT_FALSE(m_recorder->isRecording());
    QTest::keyClick(m_edit, Qt::Key_K, Qt::ControlModifier);
    // The count goes from 1 to 2 and the text from "x" to "xz", so the keys typed during recording
    // were dropped, not held back for later.
    EXPECT_EQ(shortcut.count(), 2);
    QTest::keyClick(m_edit, Qt::Key_Z);
    EXPECT_EQ(m_edit->text(), QStringLiteral("xz"));
}

TEST_F(Recorder, HidingOrDestroyingWhileRecordingGivesTheHotKeysBack)
{
    m_recorder->startRecording();
    // The false report has to come during hide() itself, as no events are processed before the
    // checks.
    m_window->hide();
    EXPECT_FALSE(m_recorder->isRecording());
    EXPECT_EQ(m_reports, (QList<bool> {true, false}));

    m_window->show();
    m_recorder->startRecording();
    // Deleting the recorder also takes it out of the window's children, so the window will not
    // delete it again. The destructor must send the final false report; the callback writes to the
    // fixture, which is still alive.
    delete m_recorder;
    m_recorder = nullptr;
    EXPECT_EQ(m_reports, (QList<bool> {true, false, true, false}));
    // No filter is left behind: keys reach the line edit.
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_Q);
    EXPECT_EQ(m_edit->text(), QStringLiteral("q"));
}

TEST_F(Recorder, AnAmpersandLabelIsShownAsItIs)
{
    m_recorder->setCombo(KeyCombo {26, 0x100, QStringLiteral("&")});
    // In Qt texts with mnemonics a single & marks the next letter and && draws one &. The
    // accessible name is read out as it is, so it keeps the single character.
    EXPECT_EQ(m_recorder->text(), QStringLiteral("Ctrl+&&"));
    EXPECT_EQ(m_recorder->accessibleName(), QStringLiteral("Shortcut Ctrl+&"));
}

TEST(RecorderModifierFlags, QtModifiersMapToTheStoredFlags)
{
    // The names cross over: Ctrl maps to the command flag, and the Super key, which Qt calls Meta,
    // to the control flag.
    EXPECT_EQ(KeyCombo::modifierFlagsFrom(Qt::ControlModifier), KeyCombo::commandFlag);
    EXPECT_EQ(KeyCombo::modifierFlagsFrom(Qt::AltModifier), KeyCombo::optionFlag);
    EXPECT_EQ(KeyCombo::modifierFlagsFrom(Qt::MetaModifier), KeyCombo::controlFlag);
    EXPECT_EQ(KeyCombo::modifierFlagsFrom(Qt::ShiftModifier), KeyCombo::shiftFlag);
    // These two leave no flag, which is why AltGr+K beeps in the table above just as plain K does.
    EXPECT_EQ(KeyCombo::modifierFlagsFrom(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
    // The flags and the stored masks are separate sets of values. Ctrl with Super passes through
    // both steps and ends as 0x100 + 0x1000 = 0x1100.
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(KeyCombo::modifierFlagsFrom(Qt::ControlModifier | Qt::MetaModifier)),
        KeyCombo::commandMask | KeyCombo::controlMask);
}

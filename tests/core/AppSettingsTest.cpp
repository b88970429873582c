/*
 * Checks how AppSettings turns the contents of an INI file into typed values and writes them back.
 * The fixture owns a temporary folder, and the tests pass each QSettings from `open()` to
 * AppSettings as a raw pointer, so the QSettings has to outlive it. Tests either write the file by
 * hand and read it through AppSettings, or call setters and look at the stored keys through a
 * second QSettings. Inner blocks end the first QSettings, whose destructor flushes pending writes,
 * before the file is looked at again. Signal spies separate a write from a notification: setting
 * an equal value still stores it but emits nothing.
 */
#include "core/AppSettings.h"
#include "tests/core/KeyTestPrinters.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A real INI file in a private folder. Every `open()` is a fresh QSettings over the file, which
// reads it as a new process would: every value comes back as text. QSettings caches a file's
// contents per process and may miss a rewrite of the same size within the clock's resolution,
// so a test that rewrites the file by hand moves to a new file name first (`useNewFile`).
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Moves `path()` on, for example from Quorvelle-0.conf to Quorvelle-1.conf. A QSettings opened
    // earlier keeps its old file, and that file stays in the folder until the fixture is
    // destroyed.
    void useNewFile() { ++m_generation; }
    QString path() const { return m_folder.filePath(QStringLiteral("Quorvelle-%1.conf").arg(m_generation)); }
    // The caller owns the result. Given an explicit file name, QSettings has no fallback to user
    // or system settings, so what a test reads comes from this file alone.
    std::unique_ptr<QSettings> open() const { return std::make_unique<QSettings>(path(), QSettings::IniFormat); }

    void writeFile(const QByteArray &contents) const
    {
        // Opens whatever `path()` names now, so `useNewFile()` has to come before this call when
        // the file was already read in the same test.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    QByteArray fileContents() const
    {
        // A file that cannot be opened reads as empty. The empty-database test relies on this,
        // because reading the fallbacks need not create a file.
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList storedKeys() const { return open()->allKeys(); }

    // googletest builds a new fixture object for each test, so each gets its own folder and starts
    // again at generation 0. The folder is deleted with the fixture.
    QTemporaryDir m_folder;
    int m_generation = 0;
};

// The two hot keys expected when nothing usable is stored. 0x1800 is 0x800 plus 0x1000, which
// `displayString()` shows as Alt and Super.
const KeyCombo optionSpace {49, 0x800, QStringLiteral("Space")};
const KeyCombo controlOptionC {8, 0x1800, QStringLiteral("C")};

} // namespace

TEST_F(SettingsFile, EmptyDatabaseReadsTheFallbacksAndWritesNothing)
{
    {
        // The block destroys the settings and then the QSettings, so a fallback that had been set
        // as a real value would be flushed to the file before the checks below.
        auto database = open();
        AppSettings settings(database.get());
        EXPECT_FALSE(settings.showDockIcon());
        EXPECT_TRUE(settings.showWelcomeAtLaunch());
        EXPECT_TRUE(settings.preserveClipboard());
        EXPECT_EQ(settings.restoreDelayMilliseconds(), 150);
        EXPECT_EQ(settings.captureDestination(), CaptureDestination::scratchpad);
        EXPECT_EQ(settings.launcherHotkey(), optionSpace);
        EXPECT_EQ(settings.captureHotkey(), controlOptionC);
        EXPECT_FALSE(settings.hasCompletedOnboarding());
        EXPECT_EQ(settings.launcherHotkey().displayString(), QStringLiteral("Alt+Space"));
        EXPECT_EQ(settings.captureHotkey().displayString(), QStringLiteral("Alt+Super+C"));
    }
    EXPECT_TRUE(storedKeys().isEmpty());
    // Trimmed because a file holding nothing but line breaks counts as empty here too.
    EXPECT_TRUE(fileContents().trimmed().isEmpty());
}

TEST_F(SettingsFile, ReadsStoredTextsAsTheirTypes)
{
    // Each row is a raw file and the values it must give. Delays are not limited to a sensible
    // range: -20 stays -20, 120.9 is cut to 120, 99999999999999 stops at the largest int, and a
    // word gives 0 instead of the fallback 150. Destinations must match exactly; the unquoted
    // comma in "inbox, scratchpad" makes QSettings return a list, which falls back to scratchpad.
    const struct
    {
        const char *ini;
        std::function<void(const AppSettings &)> check;
    } rows[] = {
        {"showDockIcon=true\nshowWelcomeAtLaunch=false\npreserveClipboard=false\nhasCompletedOnboarding=true\n",
            [](const AppSettings &s) {
                EXPECT_TRUE(s.showDockIcon());
                EXPECT_FALSE(s.showWelcomeAtLaunch());
                EXPECT_FALSE(s.preserveClipboard());
                EXPECT_TRUE(s.hasCompletedOnboarding());
            }},
        {"showDockIcon=1\nshowWelcomeAtLaunch=0\npreserveClipboard=nonsense\nhasCompletedOnboarding=YES\n",
            [](const AppSettings &s) {
                EXPECT_TRUE(s.showDockIcon());
                EXPECT_FALSE(s.showWelcomeAtLaunch());
                // Unknown text gives false although the fallback is true, so the fallback covers a
                // missing key and not an unreadable flag.
                EXPECT_FALSE(s.preserveClipboard());
                EXPECT_TRUE(s.hasCompletedOnboarding());
            }},
        {"restoreDelayMilliseconds=5000\n",
            [](const AppSettings &s) { EXPECT_EQ(s.restoreDelayMilliseconds(), 5000); }},
        {"restoreDelayMilliseconds=0\n", [](const AppSettings &s) { EXPECT_EQ(s.restoreDelayMilliseconds(), 0); }},
        {"restoreDelayMilliseconds=-20\n", [](const AppSettings &s) { EXPECT_EQ(s.restoreDelayMilliseconds(), -20); }},
        {"restoreDelayMilliseconds=120.9\n",
            [](const AppSettings &s) { EXPECT_EQ(s.restoreDelayMilliseconds(), 120); }},
        {"restoreDelayMilliseconds=99999999999999\n",
            [](const AppSettings &s) { EXPECT_EQ(s.restoreDelayMilliseconds(), std::numeric_limits<int>::max()); }},
        {"restoreDelayMilliseconds=slow\n", [](const AppSettings &s) { EXPECT_EQ(s.restoreDelayMilliseconds(), 0); }},
        {"captureDestination=inbox\n",
            [](const AppSettings &s) { EXPECT_EQ(s.captureDestination(), CaptureDestination::inbox); }},
        {"captureDestination=Inbox\n",
            [](const AppSettings &s) { EXPECT_EQ(s.captureDestination(), CaptureDestination::scratchpad); }},
        {"captureDestination=folder\n",
            [](const AppSettings &s) { EXPECT_EQ(s.captureDestination(), CaptureDestination::scratchpad); }},
        {"captureDestination=inbox, scratchpad\n",
            [](const AppSettings &s) { EXPECT_EQ(s.captureDestination(), CaptureDestination::scratchpad); }},
        {"[launcherHotkey]\nkeyCode=40\ncarbonModifiers=768\nkeyLabel=K\n"
         "[captureHotkey]\nkeyCode=43\ncarbonModifiers=4096\nkeyLabel=\",\"\nextra=1\n",
            [](const AppSettings &s) {
                // The file holds decimal numbers: 768 is 0x300 and 4096 is 0x1000.
                EXPECT_EQ(s.launcherHotkey(), (KeyCombo {40, 0x300, QStringLiteral("K")}));
                // The label is quoted in the file because QSettings would split a bare comma into
                // a list. The additional key in the group does not spoil the combo.
                EXPECT_EQ(s.captureHotkey(), (KeyCombo {43, 0x1000, QStringLiteral(",")}));
            }},
        // A group without its label, a negative code, plain text under the key.
        {"[launcherHotkey]\nkeyCode=40\ncarbonModifiers=768\n"
         "[captureHotkey]\nkeyCode=-1\ncarbonModifiers=4096\nkeyLabel=C\n",
            [](const AppSettings &s) {
                // A combo is taken whole or not at all: key code 40 and modifiers 768 are dropped
                // with the missing label instead of being mixed with parts of the fallback.
                EXPECT_EQ(s.launcherHotkey(), optionSpace);
                EXPECT_EQ(s.captureHotkey(), controlOptionC);
            }},
        {"launcherHotkey=Space\ncaptureHotkey=8\n",
            [](const AppSettings &s) {
                EXPECT_EQ(s.launcherHotkey(), optionSpace);
                EXPECT_EQ(s.captureHotkey(), controlOptionC);
            }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ini);
        // The first row already uses generation 1. Without a new name per row, QSettings could
        // answer from the contents it cached for the row before.
        useNewFile();
        writeFile(row.ini);
        const QByteArray before = fileContents();
        {
            auto database = open();
            AppSettings settings(database.get());
            row.check(settings);
        }
        // Compared after the inner block, when the QSettings has flushed. Reading must leave even
        // values it could not decode byte for byte as they were.
        EXPECT_EQ(fileContents(), before);
    }
}

TEST_F(SettingsFile, AStoredMapIsReadAsACombo)
{
    {
        auto writer = open();
        // `setValue` with a map stores one value under launcherHotkey, not the three keys
        // launcherHotkey/keyCode and so on. Both forms have to decode to the same combo.
        writer->setValue(
            QStringLiteral("launcherHotkey"), KeyCombo {14, 0x100, QStringLiteral("E")}.dictionaryRepresentation());
    }
    auto database = open();
    AppSettings settings(database.get());
    EXPECT_EQ(settings.launcherHotkey(), (KeyCombo {14, 0x100, QStringLiteral("E")}));
}

TEST_F(SettingsFile, EverySetWritesAtOnceAndOnlyARealChangeNotifies)
{
    auto database = open();
    AppSettings settings(database.get());
    QSignalSpy preserve(&settings, &AppSettings::preserveClipboardChanged);

    settings.setPreserveClipboard(true); // the registered value
    EXPECT_EQ(preserve.count(), 0);
    // `database` is still open, so this value cannot come from the flush in its destructor. The
    // setter stored it even though it equals the fallback.
    EXPECT_EQ(open()->value(QStringLiteral("preserveClipboard")), QVariant(QStringLiteral("true")));

    settings.setPreserveClipboard(false);
    ASSERT_EQ(preserve.count(), 1);
    // The first index picks the emission, the second its argument.
    EXPECT_EQ(preserve.at(0).at(0), QVariant(false));
    EXPECT_EQ(open()->value(QStringLiteral("preserveClipboard")), QVariant(QStringLiteral("false")));
    EXPECT_FALSE(settings.preserveClipboard());

    settings.setPreserveClipboard(false);
    EXPECT_EQ(preserve.count(), 1);

    // 0 and 5000 must come back unchanged, which rules out a limit inside that range.
    for (int delay : {0, 5000}) {
        settings.setRestoreDelayMilliseconds(delay);
        EXPECT_EQ(open()->value(QStringLiteral("restoreDelayMilliseconds")), QVariant(QString::number(delay)));
        // Kept in a variable so that the QSettings outlives the temporary AppSettings reading from
        // it.
        auto again = open();
        EXPECT_EQ(AppSettings(again.get()).restoreDelayMilliseconds(), delay);
    }
}

// Each setting set to a new value notifies once with it, and a new process reads it back.
TEST_F(SettingsFile, EverySettingRoundTripsThroughTheFile)
{
    // Both combos differ from the fallbacks, and the comma label makes the round trip depend on
    // correct quoting in the file.
    const KeyCombo launcher {40, 0x300, QStringLiteral("K")};
    const KeyCombo capture {43, 0x1100, QStringLiteral(",")};
    {
        auto database = open();
        AppSettings settings(database.get());
        QSignalSpy dock(&settings, &AppSettings::showDockIconChanged);
        QSignalSpy welcome(&settings, &AppSettings::showWelcomeAtLaunchChanged);
        QSignalSpy preserve(&settings, &AppSettings::preserveClipboardChanged);
        QSignalSpy delay(&settings, &AppSettings::restoreDelayMillisecondsChanged);
        QSignalSpy destination(&settings, &AppSettings::captureDestinationChanged);
        QSignalSpy launcherSpy(&settings, &AppSettings::launcherHotkeyChanged);
        QSignalSpy captureSpy(&settings, &AppSettings::captureHotkeyChanged);
        QSignalSpy onboarding(&settings, &AppSettings::hasCompletedOnboardingChanged);

        // Each value here differs from its fallback, for example 300 against 150, so each setter
        // has a change to report.
        settings.setShowDockIcon(true);
        settings.setShowWelcomeAtLaunch(false);
        settings.setPreserveClipboard(false);
        settings.setRestoreDelayMilliseconds(300);
        settings.setCaptureDestination(CaptureDestination::inbox);
        settings.setLauncherHotkey(launcher);
        settings.setCaptureHotkey(capture);
        settings.setHasCompletedOnboarding(true);
        // The same values again: written, not notified.
        settings.setCaptureDestination(CaptureDestination::inbox);
        settings.setLauncherHotkey(launcher);

        for (QSignalSpy *spy :
            {&dock, &welcome, &preserve, &delay, &destination, &launcherSpy, &captureSpy, &onboarding})
            EXPECT_EQ(spy->count(), 1);
        // A spy keeps arguments as QVariants, so the enum and the combo have to be taken out by
        // type before they can be compared.
        EXPECT_EQ(destination.at(0).at(0).value<CaptureDestination>(), CaptureDestination::inbox);
        EXPECT_EQ(launcherSpy.at(0).at(0).value<KeyCombo>(), launcher);
        EXPECT_EQ(delay.at(0).at(0), QVariant(300));
    }
    auto reader = open();
    EXPECT_EQ(reader->value(QStringLiteral("captureDestination")), QVariant(QStringLiteral("inbox")));
    // A hot key set through AppSettings is stored as a group with one key per field, the numbers
    // in decimal: 0x300 becomes 768.
    EXPECT_EQ(reader->value(QStringLiteral("launcherHotkey/keyCode")), QVariant(QStringLiteral("40")));
    EXPECT_EQ(reader->value(QStringLiteral("launcherHotkey/carbonModifiers")), QVariant(QStringLiteral("768")));
    EXPECT_EQ(reader->value(QStringLiteral("launcherHotkey/keyLabel")), QVariant(QStringLiteral("K")));

    AppSettings settings(reader.get());
    EXPECT_TRUE(settings.showDockIcon());
    EXPECT_FALSE(settings.showWelcomeAtLaunch());
    EXPECT_FALSE(settings.preserveClipboard());
    EXPECT_EQ(settings.restoreDelayMilliseconds(), 300);
    EXPECT_EQ(settings.captureDestination(), CaptureDestination::inbox);
    EXPECT_EQ(settings.launcherHotkey(), launcher);
    EXPECT_EQ(settings.captureHotkey(), capture);
    EXPECT_TRUE(settings.hasCompletedOnboarding());
}

TEST_F(SettingsFile, AnUndecodableHotKeyStaysUntilItIsSet)
{
    // Neither entry decodes: the first is plain text where a group belongs, the second has no
    // label. 6144 is 0x1800, so with a label it would be the fallback combo.
    writeFile("launcherHotkey=Space\n[captureHotkey]\nkeyCode=8\ncarbonModifiers=6144\n");
    auto database = open();
    AppSettings settings(database.get());
    EXPECT_EQ(settings.launcherHotkey(), optionSpace);
    // Storing an unrelated setting must not replace the two undecodable entries with the fallbacks
    // being shown for them.
    settings.setShowDockIcon(true);
    EXPECT_EQ(open()->value(QStringLiteral("launcherHotkey")), QVariant(QStringLiteral("Space")));
    EXPECT_EQ(open()->value(QStringLiteral("captureHotkey/keyCode")), QVariant(QStringLiteral("8")));
    EXPECT_FALSE(open()->contains(QStringLiteral("captureHotkey/keyLabel")));

    // Setting the default value itself notifies nobody but replaces the stored form.
    QSignalSpy changed(&settings, &AppSettings::launcherHotkeyChanged);
    settings.setLauncherHotkey(optionSpace);
    EXPECT_EQ(changed.count(), 0);
    auto reader = open();
    // `contains` looks for a key, not a group, so false means the old plain text is gone. An INI
    // file can hold both under one name, which is why writing the group alone would not remove it.
    EXPECT_FALSE(reader->contains(QStringLiteral("launcherHotkey")));
    EXPECT_EQ(reader->value(QStringLiteral("launcherHotkey/keyLabel")), QVariant(QStringLiteral("Space")));
    settings.setCaptureHotkey(KeyCombo {8, 0x1800, QStringLiteral("C")});
    EXPECT_EQ(open()->value(QStringLiteral("captureHotkey/keyLabel")), QVariant(QStringLiteral("C")));
}

TEST(CaptureDestination, RawValues)
{
    EXPECT_EQ(allCaptureDestinations.size(), 2u);
    EXPECT_EQ(allCaptureDestinations[0], CaptureDestination::scratchpad);
    EXPECT_EQ(rawValue(CaptureDestination::scratchpad), QStringLiteral("scratchpad"));
    EXPECT_EQ(rawValue(CaptureDestination::inbox), QStringLiteral("inbox"));
    for (const CaptureDestination destination : allCaptureDestinations)
        EXPECT_EQ(captureDestinationFromRawValue(rawValue(destination)), destination);
    // Matching is exact: a different case or an empty text yields no value, leaving the choice of
    // a fallback to the caller.
    EXPECT_FALSE(captureDestinationFromRawValue(u"Inbox"));
    EXPECT_FALSE(captureDestinationFromRawValue(u""));
    // Both hashes use seed 0, so a difference comes from the values themselves.
    EXPECT_NE(qHash(CaptureDestination::scratchpad, 0), qHash(CaptureDestination::inbox, 0));
}

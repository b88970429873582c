/*
 * Checks the decisions taken at launch: whether the executable lies in a fit place, what a fatal
 * alert says and reveals, which display platform is used and what is presented first. Volumes,
 * environment variables, the user's choice and the file manager are handed in, so most of the
 * cases do not depend on the machine; one test reads the live volume. The tables are walked with
 * EXPECT checks that print the path or name of the case, so a failing row does not hide the ones
 * after it.
 */
#include "app/DisplaySession.h"
#include "app/FatalLaunchAlert.h"
#include "app/LaunchLocation.h"
#include "app/LaunchPresentation.h"
#include "tests/support/FakeFileManagerReveal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Verdict = LaunchLocation::Verdict;

// Returns a probe that gives the same volume for whatever path it is asked about, so a case can
// combine a path and a volume freely. An empty optional plays a failed lookup: the probe returns
// nothing and fills in the error if the caller passed a pointer for it.
LaunchLocation::Probe probeWith(std::optional<LaunchLocation::Volume> volume)
{
    LaunchLocation::Probe probe;
    probe.temporaryFolders = {QStringLiteral("/tmp"), QStringLiteral("/run/user/1000/tmp")};
    // Lies inside /tmp on purpose: a build tree executable is then in a temporary folder too, and
    // its exemption has to win.
    probe.buildTreeBin = QStringLiteral("/tmp/ci/build/bin");
    probe.volume = [volume](const QString &, QString *error) {
        if (!volume && error)
            *error = QStringLiteral("Permission denied");
        return volume;
    };
    return probe;
}

TEST(LaunchLocation, JudgesWhereTheExecutableLies)
{
    // The values are the read-only flag, the file system type and the mount point.
    const LaunchLocation::Volume writable {false, QString(), QStringLiteral("/")};
    const LaunchLocation::Volume disc {true, QStringLiteral("iso9660"), QStringLiteral("/media/user/QUORVELLE")};
    const LaunchLocation::Volume udf {true, QStringLiteral("udf"), QStringLiteral("/mnt/dvd")};
    const LaunchLocation::Volume stick {true, QStringLiteral("vfat"), QStringLiteral("/run/media/user/STICK")};
    const LaunchLocation::Volume readOnlyRoot {true, QStringLiteral("ext4"), QStringLiteral("/")};
    struct Case
    {
        const char *path;
        std::optional<LaunchLocation::Volume> volume;
        Verdict expected;
    };
    // Neither the flag nor the file system type settles a verdict alone: the ext4 root is
    // read-only and still ok, and so is the iso9660 volume when the path is under /snap. The
    // bin-other row shares its leading characters with the build tree, so paths have to be
    // compared by whole folder names.
    const Case cases[] = {
        {"/home/user/Applications/quorvelle/bin/quorvelle-app", writable, Verdict::ok},
        {"/opt/quorvelle/bin/quorvelle-app", writable, Verdict::ok},
        {"/tmp/quorvelle-unpacked/bin/quorvelle-app", writable, Verdict::translocated},
        {"/tmp/.mount_QuorvXYZ/usr/bin/quorvelle-app", readOnlyRoot, Verdict::translocated},
        {"/run/user/1000/tmp/q/quorvelle-app", writable, Verdict::translocated},
        {"/media/user/QUORVELLE/bin/quorvelle-app", disc, Verdict::readOnlyVolume},
        {"/mnt/dvd/bin/quorvelle-app", udf, Verdict::readOnlyVolume},
        {"/run/media/user/STICK/quorvelle-app", stick, Verdict::readOnlyVolume},
        // Both: the temporary place wins.
        {"/tmp/disc/quorvelle-app", disc, Verdict::translocated},
        // A read-only system (an immutable root, a store path) is an installed copy.
        {"/usr/bin/quorvelle-app", readOnlyRoot, Verdict::ok},
        {"/nix/store/abc-quorvelle/bin/quorvelle-app", readOnlyRoot, Verdict::ok},
        {"/snap/quorvelle/12/bin/quorvelle-app", disc, Verdict::ok},
        {"/opt/quorvelle/bin/quorvelle-app", readOnlyRoot, Verdict::ok},
        // The flag cannot be read: logged, taken as writable.
        {"/opt/quorvelle/bin/quorvelle-app", std::nullopt, Verdict::ok},
        // The build tree is the developer's own, also in the temporary folder.
        {"/tmp/ci/build/bin/quorvelle-app", writable, Verdict::ok},
        {"/tmp/ci/build/bin-other/quorvelle-app", writable, Verdict::translocated},
        // A folder that only starts like the temporary one.
        {"/tmpfiles/quorvelle-app", writable, Verdict::ok},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LaunchLocation::check(QString::fromUtf8(c.path), probeWith(c.volume)), c.expected) << c.path;
}

// The values differ between machines, so this only asks that the volume can be read, that it names
// a mount point and that at least one temporary folder is known.
TEST(LaunchLocation, TheLiveProbeReadsThisTestsOwnVolume)
{
    const LaunchLocation::Probe probe = LaunchLocation::liveProbe();
    QString error;
    const auto volume = probe.volume(QDir::currentPath(), &error);
    // Has to be an ASSERT, because the next check reads through the optional.
    ASSERT_TRUE(volume.has_value()) << qPrintable(error);
    EXPECT_FALSE(volume->mountPoint.isEmpty());
    EXPECT_FALSE(probe.temporaryFolders.isEmpty());
}

TEST(FatalLaunchAlert, SaysWhatHappenedInTheTextsOfTheApplication)
{
    const FatalLaunchAlert relocation = FatalLaunchAlert::relocation();
    EXPECT_EQ(relocation.title, QStringLiteral("Move Quorvelle to a permanent folder"));
    EXPECT_EQ(relocation.buttons, QStringList {QStringLiteral("Quit")});
    EXPECT_TRUE(relocation.message.startsWith(QStringLiteral("Quorvelle is running from a temporary place")));
    EXPECT_TRUE(relocation.message.endsWith(
        QStringLiteral("Install Quorvelle or move it to a permanent folder, then open it there.")));

    // The reason goes in first and the path second, while the message prints the path before the
    // reason. The path has a blank and a non-ASCII letter and must appear unchanged.
    const FatalLaunchAlert library = FatalLaunchAlert::libraryUnavailable(
        QStringLiteral("file is not a database"), QStringLiteral("/home/ü ser/x.store"));
    EXPECT_EQ(library.title, QStringLiteral("Quorvelle can't open its library"));
    // The order matters: the choice is reported as an index into this list, so 0 reveals the file
    // and 1 quits.
    EXPECT_EQ(library.buttons, (QStringList {QStringLiteral("Show in File Manager"), QStringLiteral("Quit")}));
    EXPECT_EQ(library.message,
        QStringLiteral("The library file could not be opened, so Quorvelle has to quit. Your snippets are still in "
                       "that file.\n\nTo start with an empty library, move the folder that holds it somewhere "
                       "safe, then open Quorvelle again.\n\n/home/ü ser/x.store\n\nfile is not a database"));
}

// The location is looked up in the real file system, so the folder and the file are created first;
// the cases then name places at, below or far from them.
TEST(FatalLaunchAlert, RevealsTheNearestExistingPlaceOnlyWhenAsked)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Quorvelle"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString store = folder + QStringLiteral("/Quorvelle.store");
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case
    {
        const char *name;
        // Index of the chosen button, or -1 when the alert is closed without a choice.
        int chosen;
        QString location;
        std::optional<QString> revealed;
    };
    const FatalLaunchAlert alert = FatalLaunchAlert::libraryUnavailable(QStringLiteral("e"), store);
    // The search climbs from the location to the first place that exists. For a/b/c.store neither
    // the file nor a/b nor a is there, so the temporary root is revealed.
    const Case cases[] = {
        {"the file itself", 0, store, store},
        {"its folder when the file is gone", 0, folder + QStringLiteral("/Gone.store"), folder},
        {"an ancestor when folders are gone", 0, root.filePath(QStringLiteral("a/b/c.store")), root.path()},
        {"the root at the end", 0, QStringLiteral("/no-such-folder-here/x/y.store"), QStringLiteral("/")},
        {"nothing for Quit", 1, store, std::nullopt},
        {"nothing when dismissed", -1, store, std::nullopt},
    };
    for (const Case &c : cases) {
        // A new fake for each case, since it collects what was revealed and would carry one case
        // over into the next.
        FakeFileManagerReveal fileManager;
        // The lambda stands in for the dialog and answers at once. The status is 1 whatever is
        // chosen, because the launch has failed either way.
        const int status = FatalLaunchAlert::present(
            alert, c.location, [&](const FatalLaunchAlert &) { return c.chosen; }, fileManager);
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(fileManager.revealed, c.revealed ? QStringList {*c.revealed} : QStringList()) << c.name;
    }

    // The relocation alert has nothing to reveal, whatever is chosen.
    FakeFileManagerReveal fileManager;
    // Index 0 is Quit in this alert, so the index alone must not lead to a reveal; there is no
    // location to show either.
    EXPECT_EQ(
        FatalLaunchAlert::present(
            FatalLaunchAlert::relocation(), std::nullopt, [](const FatalLaunchAlert &) { return 0; }, fileManager),
        1);
    EXPECT_TRUE(fileManager.revealed.isEmpty());
}

TEST(DisplaySession, ChoosesX11AndExplainsWhenThereIsNone)
{
    using V = DisplaySession::Verdict;
    struct Case
    {
        const char *name;
        QStringList variables;
        V verdict;
        // Also true when no X11 display is found; of these cases only the user's own platform
        // choice leaves it false.
        bool forceXcb;
        const char *messagePart;
    };
    // WAYLAND_DISPLAY together with DISPLAY means XWayland is there, so X11 can be used; without
    // DISPLAY either sign of Wayland ends in noX11. A platform variable that is set but empty does
    // not count as a choice.
    const Case cases[] = {
        {"the user's platform", {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0"}, V::userChoice, false, ""},
        {"an X11 session", {"DISPLAY=:0", "XDG_SESSION_TYPE=x11"}, V::x11, true, ""},
        {"XWayland", {"DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0"}, V::waylandWithX11, true, "XWayland"},
        {"Wayland alone", {"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"}, V::noX11, true,
            "Quorvelle needs an X11 session"},
        {"Wayland by session type", {"XDG_SESSION_TYPE=wayland"}, V::noX11, true, "turn on XWayland"},
        {"no display at all", {}, V::noX11, true, "DISPLAY is not set"},
        {"an empty platform is no choice", {"QT_QPA_PLATFORM=", "DISPLAY=:0"}, V::x11, true, ""},
    };
    for (const Case &c : cases) {
        // Starts out empty rather than as a copy of the system environment, so the display of the
        // machine running the test cannot change a verdict.
        QProcessEnvironment environment;
        // Splits at the first equals sign only: "DISPLAY=:0" becomes the name DISPLAY and the
        // value ":0", and later equals signs would stay in the value.
        for (const QString &variable : c.variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        const DisplaySession::Choice choice = DisplaySession::choose(environment);
        EXPECT_EQ(choice.verdict, c.verdict) << c.name;
        EXPECT_EQ(choice.forceXcb, c.forceXcb) << c.name;
        EXPECT_TRUE(choice.message.contains(QString::fromUtf8(c.messagePart)))
            << c.name << ": " << qPrintable(choice.message);
    }
}

TEST(LaunchPresentation, OnboardingFirstThenTheWelcomeSetting)
{
    // A true first argument gives none even though onboarding is still open. The second argument
    // says whether onboarding is done; while it is not, the third, the welcome setting, makes no
    // difference.
    EXPECT_EQ(launchPresentationFor(true, false, true), LaunchPresentation::none);
    EXPECT_EQ(launchPresentationFor(false, false, true), LaunchPresentation::onboarding);
    EXPECT_EQ(launchPresentationFor(false, false, false), LaunchPresentation::onboarding);
    EXPECT_EQ(launchPresentationFor(false, true, true), LaunchPresentation::welcome);
    EXPECT_EQ(launchPresentationFor(false, true, false), LaunchPresentation::none);
}

} // namespace

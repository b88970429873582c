#include "kit/TestRun.h"
#include "resources/AppTranslation.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Every test executable starts here: the process is marked as a test run before anything is
// built, the locale and time zone are pinned, the English translation is installed, and the
// user's own data, configuration and inbox folders are replaced by a private temporary folder,
// so a test can never touch them.
int main(int argc, char **argv)
{
    TestRun::markAsTestRun();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::setenv("LC_ALL", "C.UTF-8", 1);

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    ::setenv("XDG_DATA_HOME", qPrintable(home.filePath(QStringLiteral("data"))), 1);
    ::setenv("XDG_CONFIG_HOME", qPrintable(home.filePath(QStringLiteral("config"))), 1);
    ::setenv("QUORVELLE_INBOX", qPrintable(home.filePath(QStringLiteral("inbox"))), 1);

    QApplication app(argc, argv);
    // Tests read the texts a user reads: the counted ones in their English forms.
    if (!AppTranslation::install(app))
        return 3;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

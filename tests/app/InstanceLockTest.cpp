/*
 * Checks the outcomes of locking a data folder: held by the first taker, refused to a second one
 * while the first lives, free again afterwards, and unavailable when the path is a plain file.
 */
#include "app/InstanceLock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// flock conflicts between open files, so two locks in one process stand for two instances.
TEST(InstanceLock, OneHolderPerDataFolderUntilItEnds)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The folder is only named here, not created, so finding the lock file in it shows that taking
    // the lock makes the folder too.
    const QString folder = root.filePath(QStringLiteral("Quorvelle"));
    {
        // These locks live until the inner block closes; without that block the later lock on the
        // same folder would meet a holder.
        const InstanceLock first(folder);
        EXPECT_EQ(first.state(), InstanceLock::State::held) << qPrintable(first.error());
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + InstanceLock::fileName));
        const InstanceLock second(folder);
        EXPECT_EQ(second.state(), InstanceLock::State::heldByAnother);
        const InstanceLock elsewhere(root.filePath(QStringLiteral("Other")));
        EXPECT_EQ(elsewhere.state(), InstanceLock::State::held);
    }
    const InstanceLock after(folder);
    EXPECT_EQ(after.state(), InstanceLock::State::held);

    QFile blocker(root.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const InstanceLock unavailable(blocker.fileName());
    EXPECT_EQ(unavailable.state(), InstanceLock::State::unavailable);
    EXPECT_EQ(unavailable.error(), blocker.fileName() + QStringLiteral(" exists and is not a folder"));
}

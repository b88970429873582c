// What a launch decides from the instance lock and the bus: run and own the name, run alone, or
// hand over to the running instance and leave with the status a user's script sees.
#include "app/SingleInstance.h"

#include "tests/support/FakeAppBus.h"

#include <gtest/gtest.h>

namespace {

using Claim = AppBus::Claim;
using Lock = InstanceLock::State;

TEST(SingleInstance, RunsOwnsTheNameOrHandsOverAsTheLockAndTheBusSay)
{
    // One launch: the fields from lock to reopenError set the scene, and those from exitStatus on
    // are what the verdict and the bus log must show.
    struct Case
    {
        const char *name;
        Lock lock;
        bool hasBus;
        // Counts only in the rows whose calls include "claim". With no bus, or with the lock held
        // by another, the claim is never made and the value is there to fill the field.
        Claim claim;
        bool nameOwned;
        // Empty means that the running instance answered the reopen request; a text is the reason
        // it did not, and ends up in the message.
        std::optional<QString> reopenError;
        // Empty means that this launch goes on and runs; a number means that it leaves with that
        // status.
        std::optional<int> exitStatus;
        bool ownsBus;
        QString message;
        // The exact calls in their order, arguments included, so a claim made while another holds
        // the lock would fail the row even if the verdict came out right.
        QStringList calls;
    };
    // Handed to settle as the reason for having no bus. It becomes the message only when the
    // launch runs alone; with the lock held by another, the message is that one is already
    // running.
    const QString busDown = QStringLiteral("there is no session bus");
    const Case cases[] = {
        {"the first launch owns the name", Lock::held, true, Claim::owned, false, {}, {}, true, {}, {"claim"}},
        {"a launch whose lock is unavailable still owns the name", Lock::unavailable, true, Claim::owned, false, {}, {},
            true, {}, {"claim"}},
        {"the first launch without a bus runs alone and says why", Lock::held, false, Claim::owned, false, {}, {},
            false, busDown, {}},
        {"a refused name: running alone, with the bus's reason", Lock::held, true, Claim::failed, false, {}, {}, false,
            QStringLiteral("name refused"), {"claim"}},
        {"a name owned on the same bus: reopen, then exit 0", Lock::held, true, Claim::alreadyRunning, true, {}, 0,
            false, {}, {"claim", "reopen 5000"}},
        {"a reopen not answered: exit 1 with the reason", Lock::held, true, Claim::alreadyRunning, true,
            QStringLiteral("timed out"), 1, false,
            QStringLiteral("Quorvelle is already running but did not answer: timed out\n"), {"claim", "reopen 5000"}},
        {"the lock held by the running one: reopen without claiming", Lock::heldByAnother, true, Claim::owned, true, {},
            0, false, {}, {"isNameOwned", "reopen 5000"}},
        {"the lock held and the reopen unanswered", Lock::heldByAnother, true, Claim::owned, true,
            QStringLiteral("no reply"), 1, false,
            QStringLiteral("Quorvelle is already running but did not answer: no reply\n"),
            {"isNameOwned", "reopen 5000"}},
        {"the lock held by one on another bus: nobody to hand over to", Lock::heldByAnother, true, Claim::owned, false,
            {}, 0, false, QStringLiteral("Quorvelle is already running.\n"), {"isNameOwned"}},
        {"the lock held and no bus here", Lock::heldByAnother, false, Claim::owned, false, {}, 0, false,
            QStringLiteral("Quorvelle is already running.\n"), {}},
    };
    for (const Case &c : cases) {
        // A new fake for each row, so the log starts empty and holds the calls of that row alone.
        FakeAppBus bus;
        bus.claimResult = c.claim;
        // Set for each row, though only the row with a failed claim expects to see it in the
        // message.
        bus.claimError = QStringLiteral("name refused");
        bus.nameOwned = c.nameOwned;
        bus.reopenError = c.reopenError;
        const SingleInstance::Verdict verdict = SingleInstance::settle(c.lock, c.hasBus ? &bus : nullptr, busDown);
        EXPECT_EQ(verdict.exitStatus, c.exitStatus) << c.name;
        EXPECT_EQ(verdict.ownsBus, c.ownsBus) << c.name;
        EXPECT_EQ(verdict.message, c.message) << c.name;
        EXPECT_EQ(bus.log.entries(), c.calls) << c.name;
    }
}

} // namespace

/*
 * Starts 1000 runs of the real command line tool, 16 at a time, each pushing its own numbered text
 * into the fixture's inbox. The service takes them in on this thread's event loop, through
 * doorbells and a 3 ms timer, and each process that ends starts the next. Once everything has
 * arrived or the deadline has passed, the deliveries are counted by text.
 */
#include "InboxFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

// Many tool processes push at once while the intake drains on every doorbell and on a timer:
// every push that reported success arrives exactly once and nothing is left behind.
TEST_F(InboxFixture, ParallelPushesArriveExactlyOnce)
{
    constexpr int pushes = 1000;
    constexpr int parallel = 16;
    const QString tool = qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/bin/quorvelle");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child processes at the fixture's temporary folder, so they do not write to the
    // user's own inbox.
    environment.insert(QStringLiteral("QUORVELLE_INBOX"), inboxPath());

    m_service.start([&](const std::optional<QString> &name) {
        if (name)
            m_service.process(*name);
        m_service.drain();
    });
    // The timer alone could deliver everything, so without this check a missing doorbell listener
    // would go unnoticed.
    ASSERT_TRUE(m_service.isListening());
    QTimer drainer;
    QObject::connect(&drainer, &QTimer::timeout, [&] { m_service.drain(); });
    drainer.start(3);

    int started = 0;
    int finished = 0;
    QStringList failures;
    // A named std::function, because the finished handler inside calls it again. It is captured by
    // reference and must stay alive while processes run.
    std::function<void()> startNext = [&] {
        const int index = started++;
        auto *process = new QProcess;
        process->setProcessEnvironment(environment);
        process->setStandardInputFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, [&, process, index](int status, QProcess::ExitStatus how) {
            const QByteArray out = process->readAllStandardOutput();
            if (how != QProcess::NormalExit || status != 0
                || !(out.startsWith("Queued a snippet") || out.startsWith("Sent a snippet")))
                failures << QStringLiteral("push %1: status %2, %3")
                                .arg(index)
                                .arg(status)
                                .arg(QString::fromUtf8(process->readAllStandardError()));
            // Deletion waits for the event loop, since the process is still emitting the signal
            // being handled.
            process->deleteLater();
            ++finished;
            if (started < pushes)
                startNext();
        });
        process->start(tool, {QStringLiteral("push %1").arg(index)});
    };
    for (int i = 0; i < parallel; ++i)
        startNext();

    QDeadlineTimer deadline(240'000);
    // Both counts matter: a tool can exit before its payload has been taken in.
    while ((finished < pushes || m_delivered.size() < pushes) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (finished == pushes)
            m_service.drain();
    }
    drainer.stop();
    m_service.stop();
    m_service.drain();

    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    ASSERT_EQ(finished, pushes);
    QMap<QString, int> deliveries;
    for (const InboxPayload &payload : std::as_const(m_delivered))
        ++deliveries[payload.content];
    EXPECT_EQ(m_delivered.size(), pushes);
    // Catches what the total hides: one text lost and another delivered twice still gives 1000
    // deliveries, but only 999 different texts.
    EXPECT_EQ(deliveries.size(), pushes);
    for (int index = 0; index < pushes; ++index)
        EXPECT_EQ(deliveries.value(QStringLiteral("push %1").arg(index)), 1) << index;
    EXPECT_TRUE(entriesOf(inboxPath()).isEmpty()) << entriesOf(inboxPath()).join(u' ').toStdString();
    EXPECT_TRUE(m_log.lines().isEmpty()) << m_log.lines().join(u'\n').toStdString();
}

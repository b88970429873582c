#pragma once

#include "inbox/InboxService.h"
#include "kit/QuorvelleInbox.h"
#include "tests/support/ManualScheduler.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Collects the lines logged to the inbox category while it lives.
class InboxLogCapture
{
public:
    InboxLogCapture();
    ~InboxLogCapture();
    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    static InboxLogCapture *s_current;
    QtMessageHandler m_previous;
    QStringList m_lines;
};

// A private inbox folder, a service over it with a recording delivery step, and helpers that
// put files in place.
class InboxFixture : public ::testing::Test
{
protected:
    InboxFixture();

    QString inboxPath() const { return m_root.filePath(QStringLiteral("Inbox")); }
    QString outsidePath() const { return m_root.filePath(QStringLiteral("outside")); }
    QString inPath(const QString &name) const { return inboxPath() + QLatin1Char('/') + name; }
    QString rejectedPath(const QString &name = {}) const
    {
        return inboxPath() + QStringLiteral("/Rejected") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    static InboxPayload payload(const QString &content, const QString &idText = {});
    QString putPayload(const InboxPayload &payload);
    void putFile(const QString &name, const QByteArray &bytes);
    // Every entry of a folder, hidden ones included.
    static QStringList entriesOf(const QString &path);
    static bool existsNoFollow(const QString &path);

    QTemporaryDir m_root;
    ManualScheduler m_scheduler;
    InboxLogCapture m_log;
    QList<InboxPayload> m_delivered;
    std::optional<QString> m_deliveryFailure;
    std::function<void(const InboxPayload &)> m_duringDelivery;
    InboxService m_service;
};

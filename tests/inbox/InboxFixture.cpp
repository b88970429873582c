/*
 * Sets up the inbox tests' temporary folders, a log capture hooked into Qt's process-wide message
 * handler, and a service whose delivery step the test controls. The delivery lambda reads the
 * fixture's members when it is called, so a test can change the outcome between two drains.
 */
#include "InboxFixture.h"

#include "kit/Uuids.h"

#include <sys/stat.h>

// Qt's handler is a plain function without user data, so it finds the capture through this
// pointer. That allows one capture at a time.
InboxLogCapture *InboxLogCapture::s_current = nullptr;

InboxLogCapture::InboxLogCapture()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&InboxLogCapture::handler);
}

InboxLogCapture::~InboxLogCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

void InboxLogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!s_current)
        return;
    // Only warnings of this category are kept. Every message still goes on to the previous
    // handler.
    if (type == QtWarningMsg && qstrcmp(context.category, "dev.orbin.Quorvelle.inbox") == 0)
        s_current->m_lines << message;
    if (s_current->m_previous)
        s_current->m_previous(type, context, message);
}

InboxFixture::InboxFixture()
    : m_service(
        m_root.filePath(QStringLiteral("Inbox")),
        [this](const InboxPayload &payload) -> Expected<void, QString> {
            // Runs before the outcome is decided, so the hook can alter the folder in mid-delivery
            // or even set the failure read next.
            if (m_duringDelivery)
                m_duringDelivery(payload);
            if (m_deliveryFailure)
                return unexpected(*m_deliveryFailure);
            m_delivered << payload;
            return {};
        },
        m_scheduler)
{
    QDir().mkpath(inboxPath());
    QDir().mkpath(outsidePath());
}

InboxPayload InboxFixture::payload(const QString &content, const QString &idText)
{
    InboxPayload payload;
    // An idText that is given must parse as a UUID, because the result is dereferenced directly.
    payload.id = idText.isEmpty() ? QUuid::createUuid() : *Uuids::fromText(idText);
    payload.createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30), Qt::UTC);
    payload.content = content;
    payload.source = QStringLiteral("cli");
    return payload;
}

QString InboxFixture::putPayload(const InboxPayload &payload)
{
    auto name = QuorvelleInbox::write(payload, inboxPath());
    EXPECT_TRUE(name.hasValue());
    return name ? *name : QString();
}

void InboxFixture::putFile(const QString &name, const QByteArray &bytes)
{
    QFile file(inPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList InboxFixture::entriesOf(const QString &path)
{
    // The System flag also brings in broken links and special files, so leftovers of those kinds
    // show up.
    QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

bool InboxFixture::existsNoFollow(const QString &path)
{
    struct stat info
    {
    };
    // lstat looks at the link itself, so a link whose target is gone still counts as existing.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

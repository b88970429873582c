#pragma once

#include "platform/ClipboardPort.h"
#include "tests/support/CallLog.h"

#include <QHash>

#include <utility>

// A clipboard in memory. Writes and clears are logged as "<name>.write <types>" and "<name>.clear";
// what another program does (a user's copy, a paste that fetches our text) is simulated apart and
// not logged.
class FakeClipboardPort final : public ClipboardPort
{
public:
    explicit FakeClipboardPort(CallLog *log = nullptr, QString name = QStringLiteral("clipboard"))
        : m_log(log)
        , m_name(std::move(name))
    {
    }

    qint64 changeCount() const override { return m_changeCount; }
    // Answers at once, unless `holdReads` is set: then the read waits for answerReads().
    void read(std::chrono::milliseconds timeout, std::function<void(std::optional<ClipboardContents>)> done) override
    {
        ++reads;
        readTimeouts.append(timeout);
        answer([this, done](bool answered) {
            ClipboardContents contents {m_hasOwner, m_formats, unreadableCount};
            done(answered ? std::optional(contents) : std::nullopt);
        });
    }
    void readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done) override
    {
        ++textReads;
        readTimeouts.append(timeout);
        answer([this, done](bool answered) { done(answered ? text() : std::nullopt); });
    }
    // Ends the held reads: with what the clipboard holds now, or (`answered` false) as timed out.
    void answerReads(bool answered = true)
    {
        const auto pending = std::exchange(m_pending, {});
        for (const auto &read : pending)
            read(answered);
    }
    qsizetype pendingReads() const { return m_pending.size(); }
    bool write(const QList<ClipboardFormat> &formats) override
    {
        QStringList types;
        for (const ClipboardFormat &format : formats)
            types.append(format.type);
        log(QStringLiteral("write ") + types.join(QLatin1Char(',')));
        ownerWindow = 0;
        if (refusesWrites) {
            set({}, false);
            return false;
        }
        set(formats, true);
        return true;
    }
    void clear() override
    {
        log(QStringLiteral("clear"));
        set({}, false);
    }
    std::optional<QString> text() const
    {
        for (const ClipboardFormat &format : m_formats) {
            if (format.type == plainTextType)
                return QString::fromUtf8(format.data);
        }
        return std::nullopt;
    }
    quint64 fetchCount(quint64 window) const override { return m_fetches.value(window); }
    bool isOwnedByProgramOf(quint64 window) const override { return window && ownerWindow == window; }

    // Another program takes the clipboard.
    void userCopies(const QList<ClipboardFormat> &formats) { set(formats, true); }
    void userCopiesText(const QString &text) { userCopies({{plainTextType, text.toUtf8()}}); }
    // The program owning `window` fetches our contents.
    void fetchedBy(quint64 window) { ++m_fetches[window]; }
    const QList<ClipboardFormat> &formats() const { return m_formats; }
    bool hasOwner() const { return m_hasOwner; }
    QByteArray data(const QString &type) const
    {
        for (const ClipboardFormat &format : m_formats) {
            if (format.type == type)
                return format.data;
        }
        return {};
    }

    int unreadableCount = 0;
    int reads = 0;
    int textReads = 0;
    bool holdReads = false;
    QList<std::chrono::milliseconds> readTimeouts;
    // The window whose program owns the clipboard when another program than ours does; 0 for none.
    quint64 ownerWindow = 0;
    bool refusesWrites = false;

private:
    void answer(std::function<void(bool)> read)
    {
        if (holdReads)
            m_pending.append(std::move(read));
        else
            read(true);
    }
    void set(const QList<ClipboardFormat> &formats, bool owner)
    {
        m_formats = formats;
        m_hasOwner = owner;
        ++m_changeCount;
    }
    void log(const QString &what)
    {
        if (m_log)
            m_log->record(m_name + QLatin1Char('.') + what);
    }

    CallLog *m_log;
    QString m_name;
    QList<ClipboardFormat> m_formats;
    bool m_hasOwner = false;
    qint64 m_changeCount = 0;
    QHash<quint64, quint64> m_fetches;
    QList<std::function<void(bool)>> m_pending;
};

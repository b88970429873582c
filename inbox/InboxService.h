#pragma once

#include "kit/Expected.h"
#include "kit/InboxPayload.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DoorbellListener;

// The application's side of the inbox: validates each pushed file, hands good payloads to the
// delivery step it is given, deletes what was delivered and moves bad files into "Rejected".
// Everything runs on the main thread; the directory is the only state. Nothing outside the inbox
// is followed or touched: links are never followed, reads are bounded, and no log line carries a
// payload's text.
class InboxService : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        enum class Kind { ingested, rejected, deferred, missing };
        Kind kind = Kind::missing;
        std::optional<InboxPayload> payload;

        static Outcome ingested(InboxPayload payload) { return {Kind::ingested, std::move(payload)}; }
        static Outcome rejected() { return {Kind::rejected, std::nullopt}; }
        static Outcome deferred() { return {Kind::deferred, std::nullopt}; }
        static Outcome missing() { return {Kind::missing, std::nullopt}; }

        friend bool operator==(const Outcome &, const Outcome &) = default;
    };

    // Stores one payload; fails (after undoing its own partial work) when it was not stored, and
    // treats an id it stored before as done.
    using Deliver = std::function<Expected<void, QString>(const InboxPayload &payload)>;
    using DoorbellHandler = std::function<void(const std::optional<QString> &fileName)>;

    InboxService(QString directory, Deliver deliver, QObject *parent = nullptr);
    ~InboxService() override;

    QString directory() const { return m_directory; }

    void start(DoorbellHandler onDoorbell);
    void stop();
    bool isListening() const;

    // Every pending payload file, oldest first.
    QList<Outcome> drain();
    // The one file of that name; only its last path component counts.
    Outcome process(const QString &fileName);

    // The order of a drain: by creation time (unknown counts as earliest), then by name in
    // code-point order.
    struct Entry
    {
        QString name;
        std::optional<qint64> createdNanoseconds;
    };
    static void sortForDrain(QList<Entry> &entries);

private:
    Outcome reject(const QString &fileName);

    QString m_directory;
    Deliver m_deliver;
    std::unique_ptr<DoorbellListener> m_doorbellObserver;
    DoorbellHandler m_onDoorbell;
};

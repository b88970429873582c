#pragma once

#include "kit/Expected.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

class QDBusMessage;

// The running application's presence on the session bus: the well-known name that makes it the
// single instance, the Application interface that a second launch calls (reopen) and the Services
// entry through which another program hands over selected text (handleServicesSelection).
class AppBus : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        // This process owns the name now.
        owned,
        // Another process owns it: this launch is the second one.
        alreadyRunning,
        // No bus, or the bus refused the name or the object: the application runs alone.
        failed,
    };

    explicit AppBus(QDBusConnection connection, QObject *parent = nullptr);
    ~AppBus() override;

    // The session bus by the kit's one rule (SessionBus), or the reason why there is none.
    static Expected<QDBusConnection, QString> sessionBus();

    // Exports the object, then asks for the name without queueing.
    Claim claim(QString *error = nullptr);
    // Gives the name and the object back (a quit that keeps running briefly must not answer).
    void release();

    // A second launch: calls reopen() on the instance that owns the name.
    static Expected<void, QString> reopenRunningInstance(const QDBusConnection &connection, int timeoutMilliseconds);

    // What a reopen does; nothing until set.
    std::function<void()> onReopen;
    // Where the Services text goes; nothing until set. The text may be empty.
    std::function<void(const QString &text)> onServicesText;
    // The uid of a caller (a unique bus name), as the bus daemon tells it; none when it cannot
    // say. Replaceable for tests.
    std::function<std::optional<uint>(const QString &sender)> callerUid;

    // Called by the adaptors.
    void handleReopen();
    void handleServicesSelection(const QString &text, const QDBusMessage &message);

private:
    QDBusConnection m_connection;
    bool m_exported = false;
    bool m_owned = false;
};

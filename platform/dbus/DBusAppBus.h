#pragma once

#include "platform/AppBus.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

class QDBusMessage;

// The application on the session bus: the well-known name, the Application interface that a
// second launch calls (reopen) and the Services entry (handleServicesSelection), which takes text
// only from callers of our own user.
class DBusAppBus : public QObject, public AppBus
{
    Q_OBJECT
public:
    explicit DBusAppBus(QDBusConnection connection, QObject *parent = nullptr);
    ~DBusAppBus() override;

    // Exports the object, then asks for the name without queueing.
    Claim claim(QString *error = nullptr) override;
    void release() override;
    bool isNameOwned() override;
    std::optional<QString> reopenRunningInstance(int timeoutMilliseconds) override;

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

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The application's side of the doorbell: listens on the session bus for inboxReady from any
// sender and reports the file name it carries, or none when the signal carries no text. Without a
// session bus it listens to nothing (and never launches one); the drain at launch still takes
// every push in.
class DoorbellListener : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const std::optional<QString> &fileName)>;

    // On the application's session-bus connection (SessionBus::connect).
    explicit DoorbellListener(Handler handler, QObject *parent = nullptr);
    // On the given connection.
    DoorbellListener(Handler handler, QDBusConnection bus, QObject *parent = nullptr);
    ~DoorbellListener() override;

    bool isListening() const { return m_listening; }

private Q_SLOTS:
    void handleMessage(const QDBusMessage &message);

private:
    void listen();

    Handler m_handler;
    QDBusConnection m_bus;
    bool m_listening = false;
};

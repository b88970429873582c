#pragma once

#include "platform/InputActivity.h"

#include <QObject>
#include <QSet>

class Clock;
class QSocketNotifier;
struct xcb_connection_t;

// The user's key and button presses from XInput2 raw events on a connection of its own; events
// from the XTEST devices (ours, and any other program's synthetic input) are left out. The
// screensaver's idle time cannot serve: XTEST events reset it too.
class X11InputActivity final : public QObject, public InputActivity
{
public:
    explicit X11InputActivity(const Clock &clock, QObject *parent = nullptr);
    ~X11InputActivity() override;

    bool isListening() const { return m_listening; }
    bool hadUserInputSince(qint64 monotonicMilliseconds) override;
    bool anyKeyDown() override;

    // Whether the xcb event is a press the user made that counts as input during a capture: a
    // key press, or a left or right click, from a device that is not synthetic.
    static bool isUserPress(const void *event, quint8 xinputOpcode, const QSet<quint16> &syntheticDevices);

private:
    void drain();

    const Clock &m_clock;
    xcb_connection_t *m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    quint8 m_xinputOpcode = 0;
    bool m_listening = false;
    QSet<quint16> m_syntheticDevices;
    qint64 m_lastInput = -1;
};

#pragma once

#include "platform/HotkeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QMap>
#include <QObject>
#include <QSet>

class QTimer;

// Passive key grabs on the root window of Qt's connection, one per Lock/NumLock variant. A hit
// releases the active grab the press started (so the panel can take the keyboard) and is
// reported once: auto-repeat presses are ignored until the key is seen up again. The grabs are
// made again after a keyboard-mapping change, which can move keycodes and the NumLock modifier.
class X11HotkeyGrabber final : public QObject, public HotkeyGrabber, public QAbstractNativeEventFilter
{
public:
    explicit X11HotkeyGrabber(QObject *parent = nullptr);
    ~X11HotkeyGrabber() override;

    qint32 grab(quint32 id, quint32 keyCode, quint32 modifiers) override;
    void ungrab(quint32 id) override;
    void setHandler(std::function<void(quint32 id)> handler) override { m_handler = std::move(handler); }
    void setLossHandler(std::function<void(quint32 id, qint32 status)> handler) override
    {
        m_lossHandler = std::move(handler);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab
    {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        quint32 xKeycode = 0;
        quint16 xModifiers = 0;
        quint16 numLockMask = 0;
    };
    qint32 grabNow(quint32 id, Grab &grab);
    void ungrabNow(const Grab &grab);
    void regrabAll();
    void pollHeldKeys();

    std::function<void(quint32)> m_handler;
    std::function<void(quint32, qint32)> m_lossHandler;
    QMap<quint32, Grab> m_grabs;
    QSet<quint32> m_held;
    QTimer *m_releasePoll = nullptr;
    quint8 m_xkbFirstEvent = 0;
    bool m_regrabQueued = false;
};

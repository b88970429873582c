#pragma once

#include <QtGlobal>

#include <functional>

// System-wide key combinations, grabbed for this process alone.
class HotkeyGrabber
{
public:
    // Status of a grab the desktop refused because another client holds the combination.
    static constexpr qint32 alreadyHeldStatus = 10;

    virtual ~HotkeyGrabber() = default;

    // Grabs the combination (positional key code and modifier mask in the stored numbering) under
    // `id`, replacing what `id` held. Returns 0, or the refusal's status; a refused grab holds nothing.
    virtual qint32 grab(quint32 id, quint32 keyCode, quint32 modifiers) = 0;
    virtual void ungrab(quint32 id) = 0;
    // Called on the main thread once per press of a grabbed combination (not for auto-repeat).
    virtual void setHandler(std::function<void(quint32 id)> handler) = 0;
    // Called on the main thread when a grab was lost on its own: the desktop refused it when it
    // was made again (after a keyboard change). The id then holds nothing.
    virtual void setLossHandler(std::function<void(quint32 id, qint32 status)> handler) = 0;
};

#pragma once

#include <QString>

#include <functional>
#include <optional>

// The running application's presence on the user's session: the well-known name that makes it the
// single instance, the reopen that a second launch asks for, and the Services entry through which
// another program of the same user hands over selected text.
class AppBus
{
public:
    enum class Claim {
        // This process owns the name now.
        owned,
        // Another process owns it: this launch is the second one.
        alreadyRunning,
        // No bus, or the bus refused the name or the object: the application runs alone.
        failed,
    };

    virtual ~AppBus() = default;

    // Makes the application reachable, then asks for the name without queueing.
    virtual Claim claim(QString *error = nullptr) = 0;
    // Gives the name and the object back (a quit that keeps running briefly must not answer).
    virtual void release() = 0;
    // Whether some process owns the name.
    virtual bool isNameOwned() = 0;
    // A second launch: asks the instance that owns the name to reopen. Answers why it did not
    // answer; none when it did.
    virtual std::optional<QString> reopenRunningInstance(int timeoutMilliseconds) = 0;

    // What a reopen does; nothing until set.
    std::function<void()> onReopen;
    // Where the Services text goes; nothing until set. The text may be empty.
    std::function<void(const QString &text)> onServicesText;
};

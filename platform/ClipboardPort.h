#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// One format on a clipboard: its type (a MIME type, or an X target name that has none) and its bytes.
struct ClipboardFormat
{
    QString type;
    QByteArray data;
    friend bool operator==(const ClipboardFormat &, const ClipboardFormat &) = default;
};

// What a clipboard held when it was read: the real formats only (derived conversions and protocol
// targets left out), and how many formats would not give their data.
struct ClipboardContents
{
    // False when no program owns the clipboard: there is nothing on it at all.
    bool hasOwner = false;
    QList<ClipboardFormat> formats;
    int unreadableCount = 0;
};

// One X selection (CLIPBOARD or PRIMARY) seen as a pasteboard with a change counter.
class ClipboardPort
{
public:
    static inline const QString plainTextType = QStringLiteral("text/plain");

    virtual ~ClipboardPort() = default;

    // Grows by at least one on every change of the contents, ours or another program's.
    virtual qint64 changeCount() const = 0;
    // Reads everything on the clipboard without blocking the caller: another program's answer can
    // take long or never come. `done` runs once on the main thread, with the contents, or with none
    // when the owner did not answer within `timeout`.
    virtual void read(std::chrono::milliseconds timeout, std::function<void(std::optional<ClipboardContents>)> done)
        = 0;
    // Replaces the whole contents; an empty list leaves the clipboard empty. False when refused.
    virtual bool write(const QList<ClipboardFormat> &formats) = 0;
    virtual void clear() = 0;
    // The plain text on the clipboard, as `read` delivers it; none when there is no text or the owner
    // did not answer within `timeout`.
    virtual void readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done) = 0;
    // How many times the program that owns `window` fetched real data (not TARGETS or the like) of
    // what we wrote: the sign that a paste into it has taken our text. Fetches by anyone else (a
    // clipboard manager reads every new clipboard at once) do not count.
    virtual quint64 fetchCount(quint64 window) const = 0;
    // Whether the clipboard's owner now is the program that owns `window`.
    virtual bool isOwnedByProgramOf(quint64 window) const = 0;
};

#pragma once

#include "platform/ClipboardPort.h"
#include "platform/x11/X11SelectionReader.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QHash>
#include <QObject>

// CLIPBOARD or PRIMARY: written through QClipboard, read (when another program owns it) on a
// worker thread with a time-out, with a change counter fed by QClipboard::changed
// (Qt follows foreign owner changes through XFixes) and a count of the fetches other programs
// make of our own contents, seen as SelectionRequest events.
class X11ClipboardPort final : public QObject, public ClipboardPort, public QAbstractNativeEventFilter
{
public:
    explicit X11ClipboardPort(QClipboard::Mode mode, QObject *parent = nullptr);
    ~X11ClipboardPort() override;

    qint64 changeCount() const override { return m_changeCount; }
    void read(std::chrono::milliseconds timeout, std::function<void(std::optional<ClipboardContents>)> done) override;
    bool write(const QList<ClipboardFormat> &formats) override;
    void clear() override;
    void readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done) override;
    quint64 fetchCount(quint64 window) const override;
    bool isOwnedByProgramOf(quint64 window) const override;

    // Whether a format is a real one worth saving (not a protocol target or a derived conversion).
    static bool isSavedFormat(const QString &type);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The plain text of read contents: their text/plain format decoded as UTF-8.
    static std::optional<QString> textOf(const std::optional<ClipboardContents> &contents);

private:
    bool ownsSelection() const;
    // Our own contents, from Qt at once: answering a request for them needs this thread.
    ClipboardContents readOwn() const;

    QClipboard::Mode m_mode;
    X11SelectionReader m_reader;
    quint32 m_selectionAtom = 0;
    qint64 m_changeCount = 0;
    // Fetches per requesting X client (the resource-id base of its requestor window), and the
    // process of each such client.
    QHash<quint32, quint64> m_fetchesByClient;
    QHash<quint32, qint64> m_clientPids;
    bool m_writing = false;
    quint8 m_xfixesFirstEvent = 0;
    // Our releases of the selection whose XFixes notice has not come back yet, and whether the
    // event Qt is handling now is such a notice.
    int m_ownReleasesPending = 0;
    bool m_handlingOwnRelease = false;
};

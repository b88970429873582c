#include "platform/x11/X11SelectionReader.h"

#include "kit/Logging.h"
#include "platform/x11/X11ClipboardPort.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// One read's connection, window and deadline. Everything here runs on the worker thread.
class Transfer
{
public:
    Transfer(const QByteArray &selection, std::chrono::milliseconds timeout)
    {
        m_clock.start();
        m_timeout = timeout.count();
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        m_selection = atom(selection);
        m_property = atom("QUORVELLE_SELECTION");
        m_incr = atom("INCR");
        m_ok = m_selection && m_property;
    }
    ~Transfer()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool ok() const { return m_ok; }
    bool timedOut() const { return m_timedOut; }

    quint32 atom(const QByteArray &name)
    {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, quint16(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : 0;
    }

    QList<QByteArray> atomNames(const QList<quint32> &atoms)
    {
        QList<xcb_get_atom_name_cookie_t> cookies;
        for (quint32 a : atoms)
            cookies.append(xcb_get_atom_name(m_c, a));
        QList<QByteArray> names;
        for (const xcb_get_atom_name_cookie_t &cookie : cookies) {
            Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_c, cookie, nullptr));
            names.append(reply
                    ? QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                    : QByteArray());
        }
        return names;
    }

    bool hasOwner()
    {
        Reply<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr));
        return reply && reply->owner != XCB_NONE;
    }

    // The owner's data in `target`; none when it refused or did not answer in time (timedOut()).
    std::optional<QByteArray> convert(quint32 target)
    {
        xcb_convert_selection(m_c, m_window, m_selection, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(nextEvent());
            if (!event)
                return std::nullopt;
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event.get());
            if (notify->requestor != m_window || notify->selection != m_selection || notify->target != target)
                continue;
            if (notify->property == XCB_NONE)
                return std::nullopt;
            return takeProperty();
        }
    }

private:
    std::optional<QByteArray> takeProperty()
    {
        quint32 type = 0;
        QByteArray data = getProperty(&type);
        if (type != m_incr || !m_incr)
            return data;
        // Large data comes in pieces: each deletion of the property asks for the next one, and an
        // empty piece ends the transfer.
        QByteArray whole;
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(nextEvent());
            if (!event)
                return std::nullopt;
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            if (notify->window != m_window || notify->atom != m_property || notify->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const QByteArray piece = getProperty(&type);
            if (piece.isEmpty())
                return whole;
            whole += piece;
        }
    }

    QByteArray getProperty(quint32 *type)
    {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff), nullptr));
        if (!reply) {
            *type = 0;
            return {};
        }
        *type = reply->type;
        return QByteArray(
            static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
    }

    xcb_generic_event_t *nextEvent()
    {
        for (;;) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_c))
                return event;
            const qint64 left = m_timeout - m_clock.elapsed();
            if (xcb_connection_has_error(m_c) || left <= 0) {
                m_timedOut = true;
                return nullptr;
            }
            pollfd fd {xcb_get_file_descriptor(m_c), POLLIN, 0};
            (void)::poll(&fd, 1, int(left));
        }
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = 0;
    quint32 m_selection = 0;
    quint32 m_property = 0;
    quint32 m_incr = 0;
    bool m_ok = false;
    bool m_timedOut = false;
    QElapsedTimer m_clock;
    qint64 m_timeout = 0;
};

// Qt's names for the text targets, so that a restore through QClipboard offers them again.
const QByteArray plainText = ClipboardPort::plainTextType.toLatin1();

// GTK 3's text/plain ends lines with CRLF, its UTF8_STRING with LF: take UTF8_STRING first.
int textRank(const QByteArray &name)
{
    static const QList<QByteArray> order {"UTF8_STRING", plainText, "STRING", "TEXT"};
    const qsizetype rank = order.indexOf(name);
    return rank < 0 ? -1 : int(rank);
}

QByteArray fromTarget(const QByteArray &name, const QByteArray &data)
{
    return name == "STRING" ? QString::fromLatin1(data).toUtf8() : data;
}

} // namespace

X11SelectionReader::X11SelectionReader(QByteArray selection, QObject *parent)
    : QObject(parent)
    , m_selection(std::move(selection))
{
}

X11SelectionReader::~X11SelectionReader()
{
    for (QThread *thread : std::as_const(m_running)) {
        thread->wait();
        delete thread;
    }
}

void X11SelectionReader::read(Scope scope, std::chrono::milliseconds timeout, Done done)
{
    // The destructor waits for this thread, so `this` outlives it; a result queued to a reader
    // destroyed meanwhile is dropped with the reader's events.
    QThread *thread = QThread::create([this, scope, timeout, done] {
        std::optional<ClipboardContents> contents = readNow(m_selection, scope, timeout);
        QMetaObject::invokeMethod(
            this, [done, contents = std::move(contents)] { done(contents); }, Qt::QueuedConnection);
    });
    m_running.insert(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        m_running.remove(thread);
        thread->deleteLater();
    });
    thread->start();
}

std::optional<ClipboardContents> X11SelectionReader::readNow(
    const QByteArray &selection, Scope scope, std::chrono::milliseconds timeout)
{
    Transfer transfer(selection, timeout);
    if (!transfer.ok()) {
        qCWarning(lcPasteboard) << "Could not open a connection to read" << selection;
        return std::nullopt;
    }
    ClipboardContents contents;
    contents.hasOwner = transfer.hasOwner();
    if (!contents.hasOwner)
        return contents;

    const auto timedOut = [&]() -> std::optional<ClipboardContents> {
        qCInfo(lcPasteboard) << "The owner of" << selection << "did not answer within" << timeout.count() << "ms";
        return std::nullopt;
    };
    if (scope == Scope::text) {
        for (const QByteArray &name : {QByteArray("UTF8_STRING"), plainText, QByteArray("STRING")}) {
            if (const std::optional<QByteArray> data = transfer.convert(transfer.atom(name))) {
                contents.formats.append({ClipboardPort::plainTextType, fromTarget(name, *data)});
                return contents;
            }
            if (transfer.timedOut())
                return timedOut();
        }
        return contents;
    }

    const std::optional<QByteArray> targetData = transfer.convert(transfer.atom("TARGETS"));
    if (!targetData)
        return transfer.timedOut() ? timedOut() : std::optional(contents);
    QList<quint32> atoms;
    for (qsizetype i = 0; i + 4 <= targetData->size(); i += 4)
        atoms.append(*reinterpret_cast<const quint32 *>(targetData->constData() + i));
    const QList<QByteArray> names = transfer.atomNames(atoms);

    // The text types all become text/plain, as Qt names them; the best-ranked one gives its data.
    qsizetype textTarget = -1;
    QList<qsizetype> order;
    QSet<QByteArray> seen;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray &name = names[i];
        const int rank = textRank(name);
        if (rank >= 0) {
            if (textTarget < 0)
                order.append(-1);
            if (textTarget < 0 || rank < textRank(names[textTarget]))
                textTarget = i;
            continue;
        }
        if (name.isEmpty() || seen.contains(name) || !X11ClipboardPort::isSavedFormat(QString::fromLatin1(name)))
            continue;
        seen.insert(name);
        order.append(i);
    }
    for (qsizetype i : order) {
        const qsizetype index = i < 0 ? textTarget : i;
        const std::optional<QByteArray> data = transfer.convert(atoms[index]);
        if (!data && transfer.timedOut())
            return timedOut();
        if (!data) {
            ++contents.unreadableCount;
            continue;
        }
        const QString type = i < 0 ? ClipboardPort::plainTextType : QString::fromLatin1(names[index]);
        contents.formats.append({type, fromTarget(names[index], *data)});
    }
    return contents;
}

#include "kit/DoorbellSender.h"

#include "kit/AppIdentity.h"

#include <QDeadlineTimer>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A bus that does not answer must not keep the tool from exiting.
constexpr int exchangeTimeoutMilliseconds = 2000;
// Replies to the calls made here are small; anything larger is not read.
constexpr qsizetype maxMessageBytes = 64 * 1024;

constexpr char methodCall = 1;
constexpr char methodReturn = 2;
constexpr char signal = 4;

enum FieldCode : char { path = 1, interface = 2, member = 3, replySerial = 5, destination = 6, signature = 8 };

// Little-endian message writer for the few messages this sender makes.
class Message
{
public:
    Message(char type, quint32 serial)
        : m_type(type)
        , m_serial(serial)
    {
    }

    void field(FieldCode code, char type, const QByteArray &value)
    {
        align(m_fields, 8);
        m_fields.append(char(code));
        m_fields.append(char(1));
        m_fields.append(type);
        m_fields.append('\0');
        if (type == 'g') {
            m_fields.append(char(value.size()));
        } else {
            align(m_fields, 4);
            appendUint32(m_fields, quint32(value.size()));
        }
        m_fields.append(value);
        m_fields.append('\0');
    }
    void stringArgument(const QByteArray &value)
    {
        align(m_body, 4);
        appendUint32(m_body, quint32(value.size()));
        m_body.append(value);
        m_body.append('\0');
    }
    QByteArray bytes() const
    {
        QByteArray out;
        out.append('l');
        out.append(m_type);
        out.append(char(0));
        out.append(char(1));
        appendUint32(out, quint32(m_body.size()));
        appendUint32(out, m_serial);
        appendUint32(out, quint32(m_fields.size()));
        out.append(m_fields);
        align(out, 8);
        out.append(m_body);
        return out;
    }

private:
    static void align(QByteArray &bytes, int to)
    {
        while (bytes.size() % to != 0)
            bytes.append('\0');
    }
    static void appendUint32(QByteArray &bytes, quint32 value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xFF));
    }

    char m_type;
    quint32 m_serial;
    QByteArray m_fields;
    QByteArray m_body;
};

Message busCall(quint32 serial, const QByteArray &name)
{
    Message message(methodCall, serial);
    message.field(path, 'o', "/org/freedesktop/DBus");
    message.field(interface, 's', "org.freedesktop.DBus");
    message.field(member, 's', name);
    message.field(destination, 's', "org.freedesktop.DBus");
    return message;
}

// What the sender needs of one received message.
struct Received
{
    char type = 0;
    std::optional<quint32> replyTo;
    QByteArray body;
    bool bigEndian = false;
};

quint32 readUint32(const QByteArray &bytes, qsizetype at, bool bigEndian)
{
    quint32 value = 0;
    for (int index = 0; index < 4; ++index) {
        const quint32 byte = quint8(bytes.at(at + index));
        value |= bigEndian ? byte << (8 * (3 - index)) : byte << (8 * index);
    }
    return value;
}

qsizetype aligned(qsizetype offset, int to)
{
    return (offset + to - 1) / to * to;
}

// Takes one whole message off the front of `buffer`. Returns none while it is incomplete; sets
// `broken` when the bytes are no message.
std::optional<Received> takeMessage(QByteArray &buffer, bool *broken)
{
    if (buffer.size() < 16)
        return std::nullopt;
    Received received;
    if (buffer.at(0) != 'l' && buffer.at(0) != 'B') {
        *broken = true;
        return std::nullopt;
    }
    received.bigEndian = buffer.at(0) == 'B';
    received.type = buffer.at(1);
    const quint32 bodyLength = readUint32(buffer, 4, received.bigEndian);
    const quint32 fieldsLength = readUint32(buffer, 12, received.bigEndian);
    if (bodyLength > maxMessageBytes || fieldsLength > maxMessageBytes) {
        *broken = true;
        return std::nullopt;
    }
    const qsizetype fieldsEnd = 16 + qsizetype(fieldsLength);
    const qsizetype total = aligned(fieldsEnd, 8) + qsizetype(bodyLength);
    if (buffer.size() < total)
        return std::nullopt;

    qsizetype at = 16;
    while (at < fieldsEnd) {
        at = aligned(at, 8);
        if (at + 3 > fieldsEnd) {
            *broken = true;
            return std::nullopt;
        }
        const char code = buffer.at(at);
        const qsizetype signatureLength = quint8(buffer.at(at + 1));
        if (signatureLength != 1 || at + 4 > fieldsEnd) {
            *broken = true;
            return std::nullopt;
        }
        const char type = buffer.at(at + 2);
        at += 4;
        if (type == 'u' || type == 's' || type == 'o') {
            at = aligned(at, 4);
            if (at + 4 > fieldsEnd) {
                *broken = true;
                return std::nullopt;
            }
            const quint32 value = readUint32(buffer, at, received.bigEndian);
            at += 4;
            if (type == 'u') {
                if (code == replySerial)
                    received.replyTo = value;
            } else {
                at += qsizetype(value) + 1;
            }
        } else if (type == 'g') {
            at += qsizetype(quint8(buffer.at(at))) + 2;
        } else {
            *broken = true;
            return std::nullopt;
        }
        if (at > fieldsEnd) {
            *broken = true;
            return std::nullopt;
        }
    }
    received.body = buffer.mid(aligned(fieldsEnd, 8), bodyLength);
    buffer.remove(0, total);
    return received;
}

QByteArray unescapedValue(const QByteArray &value)
{
    return QByteArray::fromPercentEncoding(value);
}

bool writeAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::send(fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (count > 0) {
            written += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN) {
            pollfd waiting {fd, POLLOUT, 0};
            if (::poll(&waiting, 1, int(deadline.remainingTime())) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool readMore(int fd, QByteArray &buffer, const QDeadlineTimer &deadline)
{
    pollfd waiting {fd, POLLIN, 0};
    if (::poll(&waiting, 1, int(deadline.remainingTime())) <= 0)
        return false;
    char chunk[4096];
    const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
    if (count <= 0)
        return false;
    buffer.append(chunk, count);
    return buffer.size() <= 4 * maxMessageBytes;
}

int connectTo(const QByteArray &socketAddress)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (socketAddress.isEmpty() || socketAddress.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path, socketAddress.constData(), size_t(socketAddress.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // An abstract name counts its bytes exactly; a path ends at its NUL.
    const socklen_t length
        = socklen_t(offsetof(sockaddr_un, sun_path) + socketAddress.size() + (socketAddress.startsWith('\0') ? 0 : 1));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

DoorbellSender::DoorbellSender() = default;
DoorbellSender::~DoorbellSender() = default;

QList<QByteArray> DoorbellSender::unixSocketAddresses(const QByteArray &busAddress)
{
    QList<QByteArray> sockets;
    for (const QByteArray &entry : busAddress.split(';')) {
        const qsizetype colon = entry.indexOf(':');
        if (colon < 0 || entry.left(colon) != "unix")
            continue;
        for (const QByteArray &pair : entry.mid(colon + 1).split(',')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals < 0)
                continue;
            const QByteArray key = pair.left(equals);
            const QByteArray value = unescapedValue(pair.mid(equals + 1));
            if (key == "path" && !value.isEmpty() && !value.contains('\0'))
                sockets << value;
            else if (key == "abstract" && !value.isEmpty())
                sockets << '\0' + value;
        }
    }
    return sockets;
}

std::optional<bool> DoorbellSender::exchange(const std::optional<QString> &fileName)
{
    const QByteArray busAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (busAddress.isEmpty())
        return std::nullopt;
    int fd = -1;
    for (const QByteArray &socketAddress : unixSocketAddresses(busAddress)) {
        fd = connectTo(socketAddress);
        if (fd >= 0)
            break;
    }
    if (fd < 0)
        return std::nullopt;
    const QDeadlineTimer deadline(exchangeTimeoutMilliseconds);

    // Authentication, Hello (which must come first), the signal and the question, all in one
    // write: the bus handles them in order, so the question's reply comes after the signal has
    // been routed.
    QByteArray out;
    out.append('\0');
    out.append("AUTH EXTERNAL " + QByteArray::number(::geteuid()).toHex() + "\r\nBEGIN\r\n");
    out.append(busCall(1, "Hello").bytes());
    quint32 questionSerial = 2;
    if (fileName) {
        Message bell(signal, 2);
        bell.field(path, 'o', AppIdentity::busObjectPath.toUtf8());
        bell.field(interface, 's', AppIdentity::busInterface.toUtf8());
        bell.field(member, 's', AppIdentity::doorbellMember.toUtf8());
        bell.field(signature, 'g', "s");
        bell.stringArgument(fileName->toUtf8());
        out.append(bell.bytes());
        questionSerial = 3;
    }
    Message question = busCall(questionSerial, "NameHasOwner");
    question.field(signature, 'g', "s");
    question.stringArgument(AppIdentity::busName.toUtf8());
    out.append(question.bytes());

    std::optional<bool> answer;
    QByteArray buffer;
    bool authenticated = false;
    if (writeAll(fd, out, deadline)) {
        while (!answer && readMore(fd, buffer, deadline)) {
            if (!authenticated) {
                const qsizetype lineEnd = buffer.indexOf("\r\n");
                if (lineEnd < 0)
                    continue;
                if (!buffer.startsWith("OK "))
                    break;
                buffer.remove(0, lineEnd + 2);
                authenticated = true;
            }
            bool broken = false;
            bool done = false;
            while (auto message = takeMessage(buffer, &broken)) {
                if (message->replyTo != questionSerial)
                    continue;
                done = true;
                if (message->type == methodReturn && message->body.size() >= 4)
                    answer = readUint32(message->body, 0, message->bigEndian) != 0;
                break;
            }
            if (broken || done)
                break;
        }
    }
    ::close(fd);
    return answer;
}

void DoorbellSender::ring(const QString &fileName)
{
    m_applicationRunning = exchange(fileName);
    m_asked = true;
}

bool DoorbellSender::isApplicationRunning()
{
    if (!m_asked) {
        m_applicationRunning = exchange(std::nullopt);
        m_asked = true;
    }
    return m_applicationRunning.value_or(false);
}

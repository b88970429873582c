/*
 * Holds a JSON writer and a strict JSON reader that share no state. The writer recurses through
 * the value and appends to a single byte buffer. The reader moves one pointer over the input, with
 * a method for each kind of value that leaves the pointer just past what it accepted. A failing
 * method records a message and returns none, and its callers pass that none straight up. UTF-8 is
 * validated before parsing starts, because the string parser decodes its bytes without checking
 * them again.
 */
#include "kit/Json.h"

#include "kit/Unicode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Bounds the recursion of parseObject() and parseArray(), and with it the stack used on nested
// input. The outermost container is level 1, so 64 nested arrays are read and a 65th is refused.
constexpr int maxDepth = 64;

void appendHexEscape(QByteArray &out, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    out += digits[(unit >> 12) & 0xF];
    out += digits[(unit >> 8) & 0xF];
    out += digits[(unit >> 4) & 0xF];
    out += digits[unit & 0xF];
}

// The lead byte carries the top bits and each continuation byte the next six: U+00E9 becomes C3
// A9. The scalar must not be a surrogate; writeString() handles those itself.
void appendUtf8(QByteArray &out, char32_t scalar)
{
    if (scalar < 0x80) {
        out += char(scalar);
    } else if (scalar < 0x800) {
        out += char(0xC0 | (scalar >> 6));
        out += char(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        out += char(0xE0 | (scalar >> 12));
        out += char(0x80 | ((scalar >> 6) & 0x3F));
        out += char(0x80 | (scalar & 0x3F));
    } else {
        out += char(0xF0 | (scalar >> 18));
        out += char(0x80 | ((scalar >> 12) & 0x3F));
        out += char(0x80 | ((scalar >> 6) & 0x3F));
        out += char(0x80 | (scalar & 0x3F));
    }
}

void writeString(QByteArray &out, QStringView text)
{
    out += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        switch (unit) {
        // Inside this switch, continue moves on to the next unit of the loop; only the default
        // case reaches the tests below it.
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'/':
            out += "\\/";
            continue;
        case u'\b':
            out += "\\b";
            continue;
        case u'\f':
            out += "\\f";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (unit < 0x20) {
            appendHexEscape(out, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // The two units of a pair form one scalar and must be encoded together: D83D DE00 is
            // U+1F600, written as F0 9F 98 80. The extra increment skips the low half.
            appendUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate has no UTF-8 form; the escape keeps the output valid UTF-8.
            appendHexEscape(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += '"';
}

void writeNumber(QByteArray &out, const QJsonValue &value)
{
    // A number stored as an integer comes out of the variant as LongLong and is printed digit for
    // digit. Going through double would round values beyond 2^53.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) {
        out += QByteArray::number(variant.toLongLong());
        return;
    }
    const double number = value.toDouble();
    // Whole numbers are written without a fraction, as the integers they stand for.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
        // Below 1e15 a whole double converts to qint64 without loss. Larger ones go to
        // std::to_chars below.
        out += QByteArray::number(qint64(number));
        return;
    }
    if (!std::isfinite(number)) {
        out += "null"; // JSON has no infinity or NaN
        return;
    }
    // Without a precision argument, std::to_chars gives the shortest text that reads back as the
    // same double, so 0.1 stays "0.1". That text is far shorter than the buffer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr - buffer);
}

void writeIndent(QByteArray &out, int level)
{
    out.append(qsizetype(level) * 2, ' ');
}

// Writes one value starting at the current position; the caller has already indented the line. The
// level is that of the line the value starts on, so children are indented one step further and the
// closing bracket returns to the level itself.
void writeValue(QByteArray &out, const QJsonValue &value, int level)
{
    switch (value.type()) {
    // An undefined value also becomes null, since writing nothing would leave a key or an array
    // slot without a value.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        writeNumber(out, value);
        break;
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // The general path would put a blank line between the brackets of an empty array.
        if (array.isEmpty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        // The comma goes before each element except the first, so none trails after the last.
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out += ",\n";
            writeIndent(out, level + 1);
            writeValue(out, array.at(i), level + 1);
        }
        out += '\n';
        writeIndent(out, level);
        out += ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += "{}";
            break;
        }
        // Code-point order and UTF-16 order part ways at surrogates: U+1F600 begins with the unit
        // D83D, below FF5E, but its code point is above U+FF5E. Sorting here also makes the output
        // independent of the order the object keeps its keys in.
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end(),
            [](const QString &a, const QString &b) { return Unicode::compareCodePoints(a, b) < 0; });
        out += "{\n";
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i > 0)
                out += ",\n";
            writeIndent(out, level + 1);
            writeString(out, keys[i]);
            out += " : ";
            writeValue(out, object.value(keys[i]), level + 1);
        }
        out += '\n';
        writeIndent(out, level);
        out += '}';
        break;
    }
    }
}

// A recursive-descent reader of RFC 8259 JSON over bytes already checked to be valid UTF-8.
class Reader
{
public:
    // Keeps pointers into the bytes and copies nothing, so the array must outlive the reader and
    // stay unchanged. The position is not reset, so a reader serves for one document.
    explicit Reader(const QByteArray &bytes)
        : m_begin(bytes.constData())
        , m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    std::optional<QJsonValue> document()
    {
        skipWhiteSpace();
        // Checked apart from parseValue() so that blank input gets its own message instead of the
        // one for truncated text.
        if (m_p == m_end)
            return fail(QStringLiteral("The JSON text is empty."));
        auto value = parseValue(0);
        if (!value)
            return value;
        // A complete value may be followed by white space alone: "1 2" fails at byte 2.
        skipWhiteSpace();
        if (m_p != m_end)
            return fail(QStringLiteral("Unexpected content after the JSON value at byte %1.").arg(offset()));
        return value;
    }

    QString error() const { return m_error; }

private:
    qsizetype offset() const { return m_p - m_begin; }

    // Keeps the first message, which is the one nearest the cause. The std::nullopt_t it returns
    // converts to either optional type, so string and value parsers alike can end with "return
    // fail(...)".
    std::nullopt_t fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return std::nullopt;
    }

    // Tells truncated input from a wrong byte. Callers must leave the pointer on the offending
    // byte, because its offset goes into the message.
    std::nullopt_t unexpected()
    {
        if (m_p == m_end)
            return fail(QStringLiteral("The JSON text ends too early."));
        return fail(QStringLiteral("Unexpected character at byte %1.").arg(offset()));
    }

    void skipWhiteSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    // The length is compared first, so memcmp never reads past the end. On a mismatch the pointer
    // stays put and the error names the first letter. What follows the word is left to the caller:
    // in "truex" the x is refused as trailing content.
    bool consumeLiteral(const char *literal)
    {
        const qsizetype length = qsizetype(std::strlen(literal));
        if (m_end - m_p < length || std::memcmp(m_p, literal, size_t(length)) != 0)
            return false;
        m_p += length;
        return true;
    }

    // Expects white space to be skipped already. The depth counts the containers open around this
    // value, so the object and array cases pass one more.
    std::optional<QJsonValue> parseValue(int depth)
    {
        if (m_p == m_end)
            return unexpected();
        switch (*m_p) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            auto text = parseString();
            if (!text)
                return std::nullopt;
            return QJsonValue(*text);
        }
        case 't':
            if (consumeLiteral("true"))
                return QJsonValue(true);
            return unexpected();
        case 'f':
            if (consumeLiteral("false"))
                return QJsonValue(false);
            return unexpected();
        case 'n':
            if (consumeLiteral("null"))
                return QJsonValue(QJsonValue::Null);
            return unexpected();
        default:
            // parseNumber() reads its first byte without an end check and relies on this test.
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9'))
                return parseNumber();
            return unexpected();
        }
    }

    std::optional<QJsonValue> parseObject(int depth)
    {
        if (depth > maxDepth)
            return fail(QStringLiteral("The JSON text nests deeper than %1 levels.").arg(maxDepth));
        ++m_p; // '{'
        QJsonObject object;
        skipWhiteSpace();
        // The empty object is settled before the loop, which insists on a key in each round. That
        // is also why a comma before the closing brace is refused.
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return QJsonValue(object);
        }
        for (;;) {
            skipWhiteSpace();
            if (m_p == m_end || *m_p != '"')
                return unexpected();
            // Saved before the key is consumed, so that a duplicate is reported where it begins:
            // byte 7 in {"a":1,"a":2}.
            const qsizetype keyOffset = offset();
            auto key = parseString();
            if (!key)
                return std::nullopt;
            if (object.contains(*key))
                return fail(QStringLiteral("Duplicate key in an object at byte %1.").arg(keyOffset));
            skipWhiteSpace();
            if (m_p == m_end || *m_p != ':')
                return unexpected();
            ++m_p;
            skipWhiteSpace();
            auto value = parseValue(depth);
            if (!value)
                return std::nullopt;
            object.insert(*key, *value);
            skipWhiteSpace();
            if (m_p != m_end && *m_p == ',') {
                ++m_p;
                continue;
            }
            if (m_p != m_end && *m_p == '}') {
                ++m_p;
                return QJsonValue(object);
            }
            return unexpected();
        }
    }

    std::optional<QJsonValue> parseArray(int depth)
    {
        if (depth > maxDepth)
            return fail(QStringLiteral("The JSON text nests deeper than %1 levels.").arg(maxDepth));
        ++m_p; // '['
        QJsonArray array;
        skipWhiteSpace();
        // As with objects, an empty array is accepted only here. After a comma the loop requires a
        // value, so "[1,]" fails on the bracket at byte 3.
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return QJsonValue(array);
        }
        for (;;) {
            skipWhiteSpace();
            auto value = parseValue(depth);
            if (!value)
                return std::nullopt;
            array.append(*value);
            skipWhiteSpace();
            if (m_p != m_end && *m_p == ',') {
                ++m_p;
                continue;
            }
            if (m_p != m_end && *m_p == ']') {
                ++m_p;
                return QJsonValue(array);
            }
            return unexpected();
        }
    }

    // Fails without a message, since the caller knows where the escape began. The pointer advances
    // only when all four digits are good. For 00e9 the unit goes 0, 0, 14, 233.
    std::optional<char16_t> parseHex4()
    {
        if (m_end - m_p < 4)
            return std::nullopt;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_p[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            unit = char16_t(unit * 16 + digit);
        }
        m_p += 4;
        return unit;
    }

    // Reads a key or a string value, starting on the opening quote. Plain bytes are gathered into
    // a run and decoded in one go; a run ends at an escape or at the closing quote. Bytes of a
    // multi-byte UTF-8 character are all 0x80 or above, so they never look like either, and a run
    // cannot split a character.
    std::optional<QString> parseString()
    {
        ++m_p; // '"'
        QString text;
        const char *run = m_p;
        const auto flushRun = [&] {
            if (m_p > run)
                text += QString::fromUtf8(run, m_p - run);
        };
        for (;;) {
            if (m_p == m_end)
                return fail(QStringLiteral("The JSON text ends inside a string."));
            // With a signed char, bytes from 0x80 up would be negative and be refused as control
            // characters below.
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                flushRun();
                ++m_p;
                return text;
            }
            if (c < 0x20)
                return fail(QStringLiteral("Unescaped control character in a string at byte %1.").arg(offset()));
            if (c != '\\') {
                ++m_p;
                continue;
            }
            // Must come before the pointer moves, or the backslash would end up in the decoded
            // text.
            flushRun();
            const qsizetype escapeOffset = offset();
            ++m_p;
            if (m_p == m_end)
                return fail(QStringLiteral("The JSON text ends inside a string."));
            // Consumes the letter too, so in the u case the pointer already stands on the first
            // hex digit.
            const char escape = *m_p++;
            switch (escape) {
            case '"':
                text += u'"';
                break;
            case '\\':
                text += u'\\';
                break;
            case '/':
                text += u'/';
                break;
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                const auto unit = parseHex4();
                if (!unit)
                    return fail(QStringLiteral("Bad \\u escape at byte %1.").arg(escapeOffset));
                // A low half is valid only directly after a high one, and that case consumes it
                // below; one met here has no partner.
                if (QChar::isLowSurrogate(*unit))
                    return fail(QStringLiteral("Lone surrogate escape at byte %1.").arg(escapeOffset));
                if (QChar::isHighSurrogate(*unit)) {
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                        return fail(QStringLiteral("Lone surrogate escape at byte %1.").arg(escapeOffset));
                    m_p += 2;
                    const auto low = parseHex4();
                    if (!low || !QChar::isLowSurrogate(*low))
                        return fail(QStringLiteral("Lone surrogate escape at byte %1.").arg(escapeOffset));
                    text += QChar(*unit);
                    text += QChar(*low);
                } else {
                    text += QChar(*unit);
                }
                break;
            }
            default:
                return fail(QStringLiteral("Bad escape in a string at byte %1.").arg(escapeOffset));
            }
            // The next run starts behind the escape, so its raw characters are not copied.
            run = m_p;
        }
    }

    // Checks the JSON grammar by hand and leaves the conversion to std::from_chars, which alone
    // would also take forms JSON forbids, such as "01" or "1.".
    std::optional<QJsonValue> parseNumber()
    {
        const char *start = m_p;
        const auto digits = [&] {
            const char *from = m_p;
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            return m_p - from;
        };
        if (*m_p == '-')
            ++m_p;
        if (m_p == m_end)
            return unexpected();
        // Nothing but a point or an exponent may extend a leading zero. For "01" this method
        // returns 0 and the caller refuses the 1.
        if (*m_p == '0') {
            ++m_p;
        } else if (digits() == 0) {
            return unexpected();
        }
        bool integral = true;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            integral = false;
            if (digits() == 0)
                return unexpected();
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            integral = false;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (digits() == 0)
                return unexpected();
        }
        // Integers keep all their digits this way. One beyond the qint64 range, such as
        // 9223372036854775808, falls through and is read as a double, with rounding.
        if (integral) {
            qint64 integer = 0;
            const auto result = std::from_chars(start, m_p, integer);
            if (result.ec == std::errc() && result.ptr == m_p)
                return QJsonValue(integer);
        }
        double number = 0;
        const auto result = std::from_chars(start, m_p, number);
        // Refuses what a double cannot hold, such as 1e999, instead of passing on an infinity.
        if (result.ec != std::errc() || result.ptr != m_p || !std::isfinite(number))
            return fail(QStringLiteral("Number out of range at byte %1.").arg(start - m_begin));
        return QJsonValue(number);
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    QString m_error;
};

} // namespace

QByteArray Json::write(const QJsonValue &value)
{
    QByteArray out;
    writeValue(out, value, 0);
    return out;
}

// The JSON text null gives an optional that holds a null value, which differs from none. The error
// text is set only on failure, and the pointer may be null.
std::optional<QJsonValue> Json::read(const QByteArray &bytes, QString *error)
{
    if (!Unicode::isValidUtf8(bytes)) {
        if (error)
            *error = QStringLiteral("The JSON text is not valid UTF-8.");
        return std::nullopt;
    }
    Reader reader(bytes);
    auto value = reader.document();
    if (!value && error)
        *error = reader.error();
    return value;
}

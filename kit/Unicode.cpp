#include "kit/Unicode.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>

namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Below U+0300 nothing decomposes into or composes with a combining mark, so such text is
// already NFC; this keeps normalisation off the common Latin path.
bool isTriviallyNfc(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x300)
            return false;
    }
    return true;
}

// Reads the scalar starting at `index` and advances past it; a lone surrogate reads as itself.
char32_t nextScalar(QStringView text, qsizetype &index)
{
    const char16_t unit = text[index].unicode();
    ++index;
    if (QChar::isHighSurrogate(unit) && index < text.size() && QChar::isLowSurrogate(text[index].unicode()))
        return QChar::surrogateToUcs4(unit, text[index++].unicode());
    return unit;
}

// Reads the scalar ending just before `end` and moves `end` to its start.
char32_t previousScalar(QStringView text, qsizetype &end)
{
    --end;
    const char16_t unit = text[end].unicode();
    if (QChar::isLowSurrogate(unit) && end > 0 && QChar::isHighSurrogate(text[end - 1].unicode())) {
        --end;
        return QChar::surrogateToUcs4(text[end].unicode(), unit);
    }
    return unit;
}

template <typename Predicate> QStringView trimmedBy(QStringView text, Predicate inSet)
{
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype next = begin;
        if (!inSet(nextScalar(text, next)))
            break;
        begin = next;
    }
    qsizetype end = text.size();
    while (end > begin) {
        qsizetype previous = end;
        if (!inSet(previousScalar(text, previous)))
            break;
        end = previous;
    }
    return text.sliced(begin, end - begin);
}

// Grapheme boundaries without heap allocation for the short texts that dominate (titles,
// tags, lines); QTextBoundaryFinder falls back to its own buffer when this one is too small.
class GraphemeWalker
{
public:
    explicit GraphemeWalker(QStringView text)
        : m_finder(QTextBoundaryFinder::Grapheme, text, m_buffer, sizeof(m_buffer))
    {
    }
    // The next boundary after the current one, or -1 at the end.
    qsizetype next() { return m_finder.toNextBoundary(); }

private:
    unsigned char m_buffer[512];
    QTextBoundaryFinder m_finder;
};

bool isAsciiUnit(QChar c)
{
    return c.unicode() < 0x80;
}

// Calls `atEnd(end)` with the end offset of every Character in order until it returns false.
// Between two ASCII units there is always a boundary (CR LF aside): no rule joins them and none
// carries state across them. So only the stretches around non-ASCII text go to the (costly)
// boundary finder, and mostly-ASCII text stays on the fast path.
template <typename Callback> void forEachGraphemeEnd(QStringView text, Callback atEnd)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (isAsciiUnit(text[i]) && (i + 1 == size || isAsciiUnit(text[i + 1]))) {
            const qsizetype end = (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? i + 2 : i + 1;
            if (!atEnd(end))
                return;
            i = end;
            continue;
        }
        qsizetype j = i + 1;
        while (j < size
            && !(isAsciiUnit(text[j - 1]) && isAsciiUnit(text[j]) && !(text[j - 1] == u'\r' && text[j] == u'\n')))
            ++j;
        GraphemeWalker walker(text.sliced(i, j - i));
        for (qsizetype end = walker.next(); end > 0; end = walker.next()) {
            // Qt's tailoring for some scripts (Devanagari and others) can report a boundary
            // inside a surrogate pair; a slice must never hold half a scalar.
            if (i + end < size && text[i + end - 1].isHighSurrogate() && text[i + end].isLowSurrogate())
                continue;
            if (!atEnd(i + end))
                return;
        }
        i = j;
    }
}

using IcuCaseMapping = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *, UErrorCode *);

QString icuMapped(QStringView text, IcuCaseMapping mapping)
{
    QString result(text.size(), Qt::Uninitialized);
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = int32_t(text.size());
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed
        = mapping(reinterpret_cast<UChar *>(result.data()), int32_t(result.size()), source, length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.resize(needed);
        status = U_ZERO_ERROR;
        needed = mapping(reinterpret_cast<UChar *>(result.data()), int32_t(result.size()), source, length, "", &status);
    }
    if (U_FAILURE(status))
        return text.toString();
    result.resize(needed);
    return result;
}

// The one collation of every list sorted for users: case-insensitive, digit runs by numeric
// value ("Folder 2" before "Folder 10"), in the default locale. QCollator is neither cheap to build
// nor thread-safe: one per thread, rebuilt only when the default locale changes.
struct Collation
{
    QLocale locale;
    QCollator collator;

    explicit Collation(const QLocale &l)
        : locale(l)
        , collator(collationLocale(l))
    {
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
    }

    // For the C/POSIX locale QCollator does not collate at all: it compares case-folded UTF-16
    // units, ignores numeric mode, and makes its sort keys of the raw UTF-8 bytes, case and all, so
    // keys and comparisons disagree. The root collation (English uses it untailored) stands in.
    static QLocale collationLocale(const QLocale &l)
    {
        return l.language() == QLocale::C ? QLocale(QLocale::English) : l;
    }
};

Collation &collation()
{
    thread_local std::unique_ptr<Collation> cached;
    const QLocale current;
    if (!cached || cached->locale != current)
        cached = std::make_unique<Collation>(current);
    return *cached;
}

} // namespace

bool Unicode::isBlank(char32_t scalar)
{
    if (scalar < 0x80)
        return scalar == U' ' || scalar == U'\t';
    return u_charType(UChar32(scalar)) == U_SPACE_SEPARATOR;
}

bool Unicode::isWhiteSpace(char32_t scalar)
{
    if (scalar < 0x80)
        return scalar == U' ' || (scalar >= 0x09 && scalar <= 0x0D);
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_WHITE_SPACE);
}

bool Unicode::isNewlineScalar(char32_t scalar)
{
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

bool Unicode::isAlphabetic(char32_t scalar)
{
    if (scalar < 0x80)
        return (scalar | 0x20) >= U'a' && (scalar | 0x20) <= U'z';
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC);
}

bool Unicode::isNumeric(char32_t scalar)
{
    if (scalar < 0x80)
        return scalar >= U'0' && scalar <= U'9';
    return u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

QStringView Unicode::trimmedBlank(QStringView text)
{
    return trimmedBy(text, isBlank);
}

QStringView Unicode::trimmedWhiteSpace(QStringView text)
{
    return trimmedBy(text, isWhiteSpace);
}

QList<QStringView> Unicode::graphemes(QStringView text)
{
    QList<QStringView> result;
    if (text.isEmpty())
        return result;
    result.reserve(text.size());
    qsizetype start = 0;
    forEachGraphemeEnd(text, [&](qsizetype end) {
        result.append(text.sliced(start, end - start));
        start = end;
        return true;
    });
    return result;
}

qsizetype Unicode::graphemeCount(QStringView text)
{
    qsizetype count = 0;
    forEachGraphemeEnd(text, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QStringView Unicode::leftGraphemes(QStringView text, qsizetype count)
{
    qsizetype end = 0;
    qsizetype taken = 0;
    if (count > 0) {
        forEachGraphemeEnd(text, [&](qsizetype next) {
            end = next;
            return ++taken < count;
        });
    }
    return text.first(end);
}

QString Unicode::lowercased(QStringView text)
{
    if (isAscii(text)) {
        QString result = text.toString();
        for (QChar &c : result) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() | 0x20);
        }
        return result;
    }
    return icuMapped(text, u_strToLower);
}

QString Unicode::uppercased(QStringView text)
{
    if (isAscii(text)) {
        QString result = text.toString();
        for (QChar &c : result) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() & ~0x20);
        }
        return result;
    }
    return icuMapped(text, u_strToUpper);
}

QString Unicode::nfc(QStringView text)
{
    if (isTriviallyNfc(text))
        return text.toString();
    return text.toString().normalized(QString::NormalizationForm_C);
}

bool Unicode::canonicallyEqual(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    if (isTriviallyNfc(a) && isTriviallyNfc(b))
        return false;
    return nfc(a) == nfc(b);
}

int Unicode::compareCodePoints(QStringView a, QStringView b)
{
    // UTF-16 order differs from code-point order only where a surrogate meets a unit of
    // U+E000..U+FFFF; lifting surrogates above that range restores code-point order.
    const auto fixup = [](char16_t unit) -> char32_t {
        if (unit >= 0xD800)
            return unit >= 0xE000 ? unit - 0x800 : unit + 0x2000;
        return unit;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return fixup(x) < fixup(y) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int Unicode::localeCompare(QStringView a, QStringView b)
{
    return collation().collator.compare(a, b);
}

QCollatorSortKey Unicode::localeSortKey(const QString &text)
{
    return collation().collator.sortKey(text);
}

QString Unicode::removingNul(const QString &text)
{
    if (!containsNul(text))
        return text;
    QString result = text;
    result.remove(QChar(u'\0'));
    return result;
}

bool Unicode::containsNul(QStringView text)
{
    return text.contains(QChar(u'\0'));
}

qsizetype Unicode::utf8Length(QStringView text)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            length += 4;
            ++i;
        } else {
            // Also a lone surrogate, counted as its replacement U+FFFD.
            length += 3;
        }
    }
    return length;
}

bool Unicode::isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int continuation;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false; // a stray continuation byte, an overlong C0/C1 lead, or F5..FF
        }
        if (end - p <= continuation)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= continuation; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += continuation + 1;
    }
    return true;
}

bool Unicode::hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(unit)) {
            return true;
        }
    }
    return false;
}

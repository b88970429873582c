/*
 * Turns copy, paste and caret moves into strokes sent to a sink. Copy and paste find the key for
 * their letter, then add modifiers by paste style, and a stroke that cannot be posted comes back
 * as false. The closures from live() only forward to the static functions and hold the sink by
 * reference.
 */
#include "services/KeystrokePoster.h"

#include "kit/Logging.h"
#include "platform/KeystrokeSink.h"
#include "services/KeyboardLayout.h"

namespace {

// On a layout where no key types the letter, the sink's own keycode for the named key is used;
// that can be none too, which postStroke() turns into false.
std::optional<quint32> letterKey(KeystrokeSink &sink, QStringView letter, KeystrokeSink::NamedKey fallback)
{
    if (auto code = KeyboardLayout::keyCode(letter, sink.layout()))
        return code;
    return sink.keycode(fallback);
}

bool postStroke(KeystrokeSink &sink, std::optional<quint32> keycode, int modifiers)
{
    if (!keycode) {
        qCWarning(lcKeystrokes) << "No key to post";
        return false;
    }
    return sink.post(*keycode, modifiers);
}

} // namespace

KeystrokePoster KeystrokePoster::live(KeystrokeSink &sink)
{
    return KeystrokePoster {
        [&sink](PasteStyle style) { return postCopy(sink, style); },
        [&sink](PasteStyle style) { return postPaste(sink, style); },
        [&sink](int count) { return postLeftArrow(sink, count); },
    };
}

bool KeystrokePoster::postCopy(KeystrokeSink &sink, PasteStyle style)
{
    if (style == PasteStyle::primarySelection)
        return false;
    const int modifiers = KeystrokeSink::control | (style == PasteStyle::terminal ? KeystrokeSink::shift : 0);
    return postStroke(sink, letterKey(sink, u"c", KeystrokeSink::NamedKey::letterC), modifiers);
}

bool KeystrokePoster::postPaste(KeystrokeSink &sink, PasteStyle style)
{
    // Insert types no letter, so this style needs no layout lookup.
    if (style == PasteStyle::primarySelection)
        return postStroke(sink, sink.keycode(KeystrokeSink::NamedKey::insert), KeystrokeSink::shift);
    const int modifiers = KeystrokeSink::control | (style == PasteStyle::terminal ? KeystrokeSink::shift : 0);
    return postStroke(sink, letterKey(sink, u"v", KeystrokeSink::NamedKey::letterV), modifiers);
}

bool KeystrokePoster::postLeftArrow(KeystrokeSink &sink, int count)
{
    // Nothing to move counts as success.
    if (count <= 0)
        return true;
    const std::optional<quint32> left = sink.keycode(KeystrokeSink::NamedKey::left);
    for (int i = 0; i < count; ++i) {
        // Stops at the first failure: with a count of 5 and the third press refused, two presses
        // have been posted and the answer is false.
        if (!postStroke(sink, left, KeystrokeSink::noModifier))
            return false;
    }
    return true;
}

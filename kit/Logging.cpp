/*
 * Defines the logging categories the components share and makes outside text fit for a log line.
 * The text is examined by code point rather than by UTF-16 unit, so characters beyond U+FFFF pass
 * through whole.
 */
#include "kit/Logging.h"

Q_LOGGING_CATEGORY(lcCoordinator, "dev.orbin.Quorvelle.coordinator")
Q_LOGGING_CATEGORY(lcLaunch, "dev.orbin.Quorvelle.launch")
Q_LOGGING_CATEGORY(lcLibrary, "dev.orbin.Quorvelle.library")
Q_LOGGING_CATEGORY(lcInbox, "dev.orbin.Quorvelle.inbox")
Q_LOGGING_CATEGORY(lcPasteboard, "dev.orbin.Quorvelle.pasteboard")
Q_LOGGING_CATEGORY(lcKeystrokes, "dev.orbin.Quorvelle.keystrokes")
Q_LOGGING_CATEGORY(lcScratchpad, "dev.orbin.Quorvelle.scratchpad")
Q_LOGGING_CATEGORY(lcUpdates, "dev.orbin.Quorvelle.updates")
Q_LOGGING_CATEGORY(lcStore, "dev.orbin.Quorvelle.store")
Q_LOGGING_CATEGORY(lcHotkeys, "dev.orbin.Quorvelle.hotkeys")
Q_LOGGING_CATEGORY(lcCapture, "dev.orbin.Quorvelle.capture")
Q_LOGGING_CATEGORY(lcHud, "dev.orbin.Quorvelle.hud")

QString Logging::escaped(const QString &outsideText)
{
    QString out;
    out.reserve(outsideText.size());
    for (const char32_t scalar : outsideText.toUcs4()) {
        // Besides controls, this catches the line and paragraph separators, the bidirectional
        // embeddings, overrides and isolates, and surrogates.
        const bool control = scalar < 0x20 || (scalar >= 0x7F && scalar < 0xA0) || scalar == 0x2028 || scalar == 0x2029
            || (scalar >= 0x202A && scalar <= 0x202E) || (scalar >= 0x2066 && scalar <= 0x2069)
            || (scalar >= 0xD800 && scalar <= 0xDFFF);
        if (control)
            out += QStringLiteral("\\u{%1}")
                       .arg(uint(scalar), 4, 16, QLatin1Char('0'))
                       .toUpper()
                       .replace(QLatin1String("\\U{"), QLatin1String("\\u{"));
        else
            out += QString::fromUcs4(&scalar, 1);
    }
    return out;
}

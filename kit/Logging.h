#pragma once

#include <QLoggingCategory>

// One category per component, named "dev.orbin.Quorvelle.<component>". No log line ever carries
// snippet, clipboard, scratchpad or pushed text; names of files from outside go through
// Logging::escaped() first.
Q_DECLARE_LOGGING_CATEGORY(lcCoordinator)
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
Q_DECLARE_LOGGING_CATEGORY(lcInbox)
Q_DECLARE_LOGGING_CATEGORY(lcPasteboard)
Q_DECLARE_LOGGING_CATEGORY(lcKeystrokes)
Q_DECLARE_LOGGING_CATEGORY(lcScratchpad)
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcHud)

namespace Logging {

// The text with every control character (C0, DEL, C1 and the bidi/line separators) written as
// \u{XXXX}, so that a hostile file name cannot forge log lines or drive a terminal.
QString escaped(const QString &outsideText);

} // namespace Logging

#pragma once

#include "kit/Expected.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Every side effect of the command-line tool, so that its run can be driven without a terminal,
// files or a running application. live() is the real process's.
struct CLIEnvironment
{
    struct FileReadFailure
    {
        // The file holds more than one push may carry; nothing beyond the bound was read.
        bool tooLarge = false;
        QString reason;
    };

    std::function<Expected<QByteArray, QString>()> readStandardInput;
    std::function<bool()> standardInputIsTerminal;
    std::function<Expected<QString, FileReadFailure>(const QString &path)> readFile;
    QString inboxDirectory;
    std::function<void(const QString &fileName)> ringDoorbell;
    std::function<bool()> isAppRunning;
    std::function<void(const QString &text)> print;
    std::function<void(const QString &text)> printError;

    static CLIEnvironment live();

    // The most bytes a read holds before it stops: the content limit, a byte-order mark and one
    // byte more, so that "too large" is known without reading an endless input to its end.
    static constexpr qint64 readLimitBytes = 1'048'580;
    static constexpr qint64 readChunkBytes = 65'536;

    // The live readers, on a descriptor and a path, for tests of their bounds.
    static Expected<QByteArray, QString> readBounded(int fd);
    static Expected<QString, FileReadFailure> readTextFile(const QString &path);
};

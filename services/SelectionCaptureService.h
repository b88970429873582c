#pragma once

#include "kit/Expected.h"
#include "platform/FrontWindowProvider.h"
#include "services/CaptureError.h"
#include "services/KeystrokePoster.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class InputActivity;
class PasteboardBorrower;
class Scheduler;
class SelectionSource;

// Reads the text the user has selected in the front application: PRIMARY when the front
// application owns it, else by making the application copy onto a borrowed clipboard, whose
// contents are given back at once.
class SelectionCaptureService : public QObject
{
public:
    struct Result
    {
        QString text;
        std::optional<QString> sourceName;
        std::optional<QString> sourceBundleId;
    };
    using Completion = std::function<void(Expected<Result, CaptureError>)>;

    static constexpr int copyTimeoutMilliseconds = 500;
    // How long the front application may take to hand over its PRIMARY selection.
    static constexpr int selectionReadTimeoutMilliseconds = 300;
    static constexpr int lateCopyWindowMilliseconds = 3000;
    static constexpr int pollMilliseconds = 10;
    static constexpr int keyReleaseWaits = 30;
    static constexpr int emptyCopyRereadMilliseconds = 30;

    struct Dependencies
    {
        PasteboardBorrower *borrower = nullptr;
        KeystrokePoster keystrokes;
        std::function<bool()> isTrusted;
        FrontWindowProvider *windows = nullptr;
        SelectionSource *selection = nullptr;
        InputActivity *input = nullptr;
        Scheduler *scheduler = nullptr;
        int copyTimeout = copyTimeoutMilliseconds;
        int lateCopyWindow = lateCopyWindowMilliseconds;
        // Our own process: its windows are never a source.
        qint64 ownPid = QCoreApplication::applicationPid();
    };

    explicit SelectionCaptureService(Dependencies dependencies, QObject *parent = nullptr);

    // `done` gets the text or the error, on the main thread; at once for the early errors.
    void capture(Completion done);
    bool isCapturing() const { return m_isCapturing; }

    // None for a missing or blank text (NUL characters do not count); else the text unchanged.
    static std::optional<QString> usableText(const std::optional<QString> &text);

private:
    struct Capture;
    std::optional<qint64> frontPid() const;
    std::optional<CaptureError> verifySource(const Capture &capture) const;
    void finish(const std::shared_ptr<Capture> &capture, Expected<Result, CaptureError> result);
    void waitForKeyRelease(const std::shared_ptr<Capture> &capture, int waitsLeft);
    void copyUnlessPrimaryOnly(const std::shared_ptr<Capture> &capture);
    void copyAndWait(const std::shared_ptr<Capture> &capture);
    void postCopy(const std::shared_ptr<Capture> &capture);
    void readCopiedText(const std::shared_ptr<Capture> &capture, bool secondRead);
    void useCopiedText(const std::shared_ptr<Capture> &capture, const std::optional<QString> &copied, bool secondRead);
    void waitForPasteboardChange(
        qint64 start, int timeout, std::function<bool()> cancelled, std::function<void(bool)> done);
    void startLateCopyWatch(qint64 token, qint64 start, qint64 t0);
    void endLateCopyWatch(bool changed);

    Dependencies m_deps;
    bool m_isCapturing = false;
    struct LateCopyWatch
    {
        quint64 generation = 0;
        qint64 token = 0;
        qint64 t0 = 0;
        bool running = false;
    } m_watch;
};

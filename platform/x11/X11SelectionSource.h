#pragma once

#include "platform/SelectionSource.h"
#include "platform/x11/X11SelectionReader.h"

// PRIMARY: its owner's pid through XRes (the owner is often a hidden window of the client), its
// text read on a worker thread with a time-out.
class X11SelectionSource final : public SelectionSource
{
public:
    std::optional<qint64> ownerPid() override;
    void readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done) override;

private:
    X11SelectionReader m_reader {QByteArrayLiteral("PRIMARY")};
};

/*
 * Collects the paths to reveal, in order, without opening anything.
 */
#pragma once

#include "platform/FileManagerReveal.h"

#include <QStringList>

class FakeFileManagerReveal final : public FileManagerReveal
{
public:
    void reveal(const QString &path) override { revealed << path; }
    QStringList revealed;
};

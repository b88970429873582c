#pragma once

#include <QString>

// Shows a file (or folder) in the user's file manager.
class FileManagerReveal
{
public:
    virtual ~FileManagerReveal() = default;
    virtual void reveal(const QString &path) = 0;
};

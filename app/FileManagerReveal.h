#pragma once

#include <QString>

// Shows a file in the user's file manager: through org.freedesktop.FileManager1.ShowItems when a
// file manager offers it, else by opening the folder (a file:// address, never a shell command).
namespace FileManagerReveal {

void reveal(const QString &path);

} // namespace FileManagerReveal

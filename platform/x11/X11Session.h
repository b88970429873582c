#pragma once

#include <QtGlobal>

struct xcb_connection_t;

// The X11 connection Qt's xcb platform opened. Everything here runs on the main thread.
namespace X11Session {

// True on the xcb platform with a live display (offscreen Qt has the native interface but no display).
bool isAvailable();
// Qt's connection, or nullptr when not available.
xcb_connection_t *connection();
quint32 rootWindow();
// Interned once per name; 0 on failure.
quint32 atom(const char *name);
// The pid of the client that created `window`, from the XRes extension; -1 when unknown.
qint64 clientPid(quint32 window);

} // namespace X11Session

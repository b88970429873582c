#include "platform/x11/X11Session.h"

#include <QGuiApplication>
#include <QHash>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>

bool X11Session::isAvailable()
{
    return connection() != nullptr;
}

xcb_connection_t *X11Session::connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native || !native->display())
        return nullptr;
    return native->connection();
}

quint32 X11Session::rootWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    const xcb_setup_t *setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : 0;
}

quint32 X11Session::atom(const char *name)
{
    static QHash<QByteArray, quint32> cache;
    const QByteArray key(name);
    if (auto it = cache.constFind(key); it != cache.cend())
        return *it;
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(key.size()), key.constData()), nullptr);
    const quint32 value = reply ? reply->atom : 0;
    std::free(reply);
    if (value)
        cache.insert(key, value);
    return value;
}

qint64 X11Session::clientPid(quint32 window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return -1;
    xcb_res_client_id_spec_t clientId;
    clientId.client = window;
    clientId.mask = XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID;
    xcb_res_query_client_ids_reply_t *reply
        = xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &clientId), nullptr);
    if (!reply)
        return -1;
    qint64 pid = -1;
    for (xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(reply); it.rem;
         xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            && xcb_res_client_id_value_value_length(it.data) >= 1) {
            pid = *xcb_res_client_id_value_value(it.data);
            break;
        }
    }
    std::free(reply);
    return pid;
}

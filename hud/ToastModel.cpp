/*
 * Stores the message and symbol name of a toast, each before its signal, so listeners read the new
 * value.
 */
#include "hud/ToastModel.h"

void ToastModel::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void ToastModel::setSystemImage(const QString &systemImage)
{
    if (m_systemImage == systemImage)
        return;
    m_systemImage = systemImage;
    emit systemImageChanged();
}

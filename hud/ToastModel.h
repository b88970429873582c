#pragma once

#include <QObject>
#include <QString>

// What a toast shows: one line of text and a symbol. Setters notify only on a real change.
class ToastModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    const QString &systemImage() const { return m_systemImage; }
    void setSystemImage(const QString &systemImage);

signals:
    void messageChanged();
    void systemImageChanged();

private:
    QString m_message;
    QString m_systemImage = QStringLiteral("checkmark.circle.fill");
};

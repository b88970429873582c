#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One pushed item: the record of the inbox file format, shared by the tool that writes it and the
// application's intake that reads it.
struct InboxPayload
{
    enum class Destination { snippet, scratchpad };

    QUuid id;
    QDateTime createdAt;
    Destination destination = Destination::snippet;
    QString content;
    std::optional<QString> title;
    std::optional<QString> trigger;
    std::optional<QString> folder;
    QStringList tags;
    QString source;

    // "snippet" or "scratchpad"; any other text is no destination.
    static QString rawValue(Destination destination);
    static std::optional<Destination> destinationFromRawValue(QStringView text);

    friend bool operator==(const InboxPayload &, const InboxPayload &) = default;
};

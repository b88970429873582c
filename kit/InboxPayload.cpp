/*
 * Converts a destination to the exact lower-case word stored in the inbox file and back; the two
 * methods must list the same words, or written payloads stop decoding.
 */
#include "kit/InboxPayload.h"

QString InboxPayload::rawValue(Destination destination)
{
    switch (destination) {
    case Destination::snippet:
        return QStringLiteral("snippet");
    case Destination::scratchpad:
        return QStringLiteral("scratchpad");
    }
    return {};
}

std::optional<InboxPayload::Destination> InboxPayload::destinationFromRawValue(QStringView text)
{
    if (text == u"snippet")
        return Destination::snippet;
    if (text == u"scratchpad")
        return Destination::scratchpad;
    return std::nullopt;
}

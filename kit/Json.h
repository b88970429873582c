#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// The one JSON writer of the system, used by the inbox payload and the library export: objects
// with their keys in ascending code-point order, two-space indentation, "key" : value, one
// array element per line, "/" written as "\/", everything outside ASCII as raw UTF-8, and no
// line feed after the closing bracket.
namespace Json {

QByteArray write(const QJsonValue &value);

// A strict reader: the bytes must be valid UTF-8 holding exactly one JSON value (white space
// around it allowed), with no duplicate keys in an object, no lone surrogate escape, and a
// nesting depth of at most 64. Returns none and describes the first fault otherwise. The
// description never quotes the input.
std::optional<QJsonValue> read(const QByteArray &bytes, QString *error = nullptr);

} // namespace Json

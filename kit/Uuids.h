#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace Uuids {

// 36 characters: upper-case hexadecimal in groups of 8-4-4-4-12 joined by "-".
QString toText(const QUuid &uuid);
// Exactly 8-4-4-4-12 hexadecimal digits (either case) and hyphens; no braces, no white space.
std::optional<QUuid> fromText(QStringView text);

} // namespace Uuids

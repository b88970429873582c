/*
 * Turns the version, build number and feed address set at build time into Qt values, and words the
 * update footer from a description read back out of such a map.
 */
#include "app/AppVersion.h"

#include <QMetaType>

namespace AppVersion {

QVariantMap buildInfo()
{
    return {
        {versionKey, QStringLiteral(QUORVELLE_VERSION)},
        {buildKey, QStringLiteral(QUORVELLE_BUILD_NUMBER)},
    };
}

QVersionNumber current()
{
    // Parsing stops at the first part that is not numeric: "1.4.0-beta" would give 1.4.0.
    return QVersionNumber::fromString(QStringLiteral(QUORVELLE_VERSION));
}

QUrl updateFeedAddress()
{
    return QUrl(QStringLiteral(QUORVELLE_UPDATE_FEED_URL), QUrl::StrictMode);
}

Description describe(const QVariantMap &info)
{
    const auto text = [&info](const QString &key) {
        const QVariant value = info.value(key);
        // A missing key or a value of another type gives an empty string, not a conversion.
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    return {text(versionKey), text(buildKey)};
}

QString updateFooterText(const Description &description, const QString &feedHost)
{
    return QStringLiteral("You have Quorvelle ") + description.version + QStringLiteral(" (") + description.build
        + QStringLiteral("). A check downloads the list of versions from ") + feedHost
        + QStringLiteral(". It sends Quorvelle's name and version, and none of your text.");
}

} // namespace AppVersion

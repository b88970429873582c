#include "core/AppSettings.h"

#include <QMetaType>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString showDockIconKey = QStringLiteral("showDockIcon");
const QString showWelcomeAtLaunchKey = QStringLiteral("showWelcomeAtLaunch");
const QString preserveClipboardKey = QStringLiteral("preserveClipboard");
const QString restoreDelayMillisecondsKey = QStringLiteral("restoreDelayMilliseconds");
const QString captureDestinationKey = QStringLiteral("captureDestination");
const QString launcherHotkeyKey = QStringLiteral("launcherHotkey");
const QString captureHotkeyKey = QStringLiteral("captureHotkey");
const QString hasCompletedOnboardingKey = QStringLiteral("hasCompletedOnboarding");

int saturated(qint64 number)
{
    return int(std::clamp<qint64>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int truncated(double number)
{
    if (std::isnan(number))
        return 0;
    return int(
        std::clamp<double>(std::trunc(number), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatingType(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

} // namespace

AppSettings::AppSettings(QSettings *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_registered {{showWelcomeAtLaunchKey, true}, {preserveClipboardKey, true}, {restoreDelayMillisecondsKey, 150}}
{
    Q_ASSERT(m_defaults);
    m_showDockIcon = readBool(showDockIconKey);
    m_showWelcomeAtLaunch = readBool(showWelcomeAtLaunchKey);
    m_preserveClipboard = readBool(preserveClipboardKey);
    m_restoreDelayMilliseconds = readInteger(restoreDelayMillisecondsKey);
    const QVariant destination = value(captureDestinationKey);
    m_captureDestination = destination.typeId() == QMetaType::QString
        ? captureDestinationFromRawValue(destination.toString()).value_or(CaptureDestination::scratchpad)
        : CaptureDestination::scratchpad;
    m_launcherHotkey = readCombo(launcherHotkeyKey).value_or(defaultLauncherHotkey());
    m_captureHotkey = readCombo(captureHotkeyKey).value_or(defaultCaptureHotkey());
    m_hasCompletedOnboarding = readBool(hasCompletedOnboardingKey);
}

KeyCombo AppSettings::defaultLauncherHotkey()
{
    return KeyCombo {49, KeyCombo::optionMask, QStringLiteral("Space")};
}

KeyCombo AppSettings::defaultCaptureHotkey()
{
    return KeyCombo {8, KeyCombo::controlMask | KeyCombo::optionMask, QStringLiteral("C")};
}

void AppSettings::setShowDockIcon(bool show)
{
    const bool changed = show != m_showDockIcon;
    m_showDockIcon = show;
    write(showDockIconKey, show);
    if (changed)
        emit showDockIconChanged(show);
}

void AppSettings::setShowWelcomeAtLaunch(bool show)
{
    const bool changed = show != m_showWelcomeAtLaunch;
    m_showWelcomeAtLaunch = show;
    write(showWelcomeAtLaunchKey, show);
    if (changed)
        emit showWelcomeAtLaunchChanged(show);
}

void AppSettings::setPreserveClipboard(bool preserve)
{
    const bool changed = preserve != m_preserveClipboard;
    m_preserveClipboard = preserve;
    write(preserveClipboardKey, preserve);
    if (changed)
        emit preserveClipboardChanged(preserve);
}

void AppSettings::setRestoreDelayMilliseconds(int milliseconds)
{
    const bool changed = milliseconds != m_restoreDelayMilliseconds;
    m_restoreDelayMilliseconds = milliseconds;
    write(restoreDelayMillisecondsKey, milliseconds);
    if (changed)
        emit restoreDelayMillisecondsChanged(milliseconds);
}

void AppSettings::setCaptureDestination(CaptureDestination destination)
{
    const bool changed = destination != m_captureDestination;
    m_captureDestination = destination;
    write(captureDestinationKey, rawValue(destination));
    if (changed)
        emit captureDestinationChanged(destination);
}

void AppSettings::setLauncherHotkey(const KeyCombo &combo)
{
    const bool changed = combo != m_launcherHotkey;
    m_launcherHotkey = combo;
    writeCombo(launcherHotkeyKey, combo);
    if (changed)
        emit launcherHotkeyChanged(combo);
}

void AppSettings::setCaptureHotkey(const KeyCombo &combo)
{
    const bool changed = combo != m_captureHotkey;
    m_captureHotkey = combo;
    writeCombo(captureHotkeyKey, combo);
    if (changed)
        emit captureHotkeyChanged(combo);
}

void AppSettings::setHasCompletedOnboarding(bool completed)
{
    const bool changed = completed != m_hasCompletedOnboarding;
    m_hasCompletedOnboarding = completed;
    write(hasCompletedOnboardingKey, completed);
    if (changed)
        emit hasCompletedOnboardingChanged(completed);
}

QVariant AppSettings::value(const QString &key) const
{
    if (m_defaults->contains(key))
        return m_defaults->value(key);
    return m_registered.value(key);
}

// INI files give booleans back as the texts "true" and "false" in a new process; numbers count as
// true when not zero. Anything else reads false.
bool AppSettings::readBool(const QString &key) const
{
    const QVariant stored = value(key);
    const int type = stored.typeId();
    if (type == QMetaType::Bool)
        return stored.toBool();
    if (isIntegerType(type) || isFloatingType(type))
        return stored.toDouble() != 0;
    if (type != QMetaType::QString)
        return false;
    const QString text = stored.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number != 0;
}

// INI files give integers back as text in a new process. A value that is neither a number nor a
// numeric text reads 0; fractions are truncated and out-of-range numbers saturate.
int AppSettings::readInteger(const QString &key) const
{
    const QVariant stored = value(key);
    const int type = stored.typeId();
    if (type == QMetaType::Bool)
        return stored.toBool() ? 1 : 0;
    if (type == QMetaType::ULongLong || type == QMetaType::ULong)
        return saturated(qint64(qMin<quint64>(stored.toULongLong(), std::numeric_limits<qint64>::max())));
    if (isIntegerType(type))
        return saturated(stored.toLongLong());
    if (isFloatingType(type))
        return truncated(stored.toDouble());
    if (type != QMetaType::QString)
        return 0;
    const QString text = stored.toString().trimmed();
    bool ok = false;
    const qint64 integer = text.toLongLong(&ok);
    if (ok)
        return saturated(integer);
    const double number = text.toDouble(&ok);
    return ok ? truncated(number) : 0;
}

// Our own form is a group of the three dictionary keys; a map stored under the key itself (as
// QSettings writes a QVariantMap) is read as well.
std::optional<KeyCombo> AppSettings::readCombo(const QString &key) const
{
    m_defaults->beginGroup(key);
    const QStringList childKeys = m_defaults->childKeys();
    QVariantMap group;
    for (const QString &child : childKeys)
        group.insert(child, m_defaults->value(child));
    m_defaults->endGroup();
    if (!group.isEmpty())
        return KeyCombo::fromDictionary(group);
    const QVariant stored = m_defaults->value(key);
    if (stored.typeId() == QMetaType::QVariantMap)
        return KeyCombo::fromDictionary(stored.toMap());
    return std::nullopt;
}

void AppSettings::write(const QString &key, const QVariant &value)
{
    m_defaults->setValue(key, value);
    m_defaults->sync();
}

void AppSettings::writeCombo(const QString &key, const KeyCombo &combo)
{
    // Removing the key drops an earlier value of another form as well as the old group.
    m_defaults->remove(key);
    m_defaults->beginGroup(key);
    const QVariantMap dictionary = combo.dictionaryRepresentation();
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        m_defaults->setValue(it.key(), it.value());
    m_defaults->endGroup();
    m_defaults->sync();
}

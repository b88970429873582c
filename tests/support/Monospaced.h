#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

// Whether a font draws narrow and wide characters at one width, as the eye sees it. Fontconfig does
// not mark every monospaced face as fixed pitch (Noto Sans Mono, the monospace default once it is
// installed, has wide glyphs and counts as dual-spaced), so QFontInfo::fixedPitch() depends on the
// fonts of the machine.
inline bool drawsMonospaced(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(QStringLiteral("iiiiiiii"));
    return qFuzzyCompare(narrow, metrics.horizontalAdvance(QStringLiteral("WWWWWWWW")))
        && qFuzzyCompare(narrow, metrics.horizontalAdvance(QStringLiteral("........")));
}

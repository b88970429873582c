#pragma once

#include "kit/TestRun.h"
#include "resources/AppTranslation.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QStyleFactory>
#include <QWidget>

#include <cstdio>
#include <optional>

// What every program behind scripts/render-* sets up before it draws: the application with its
// English texts, one style, one icon theme and one locale, so that pictures only change when the
// views do. Arguments: the output folder and the scale the caller set (for the file names).
namespace RenderSession {

struct Output
{
    QString folder;
    QString scale;

    // "<folder>/<name>-<theme>@<scale>x.png"
    QString file(const QString &name, const QString &theme) const
    {
        return folder + QLatin1Char('/') + name + QStringLiteral("-%1@%2x.png").arg(theme, scale);
    }
};

// Marks the process as a test run; must come before the QApplication is made.
inline void begin()
{
    TestRun::markAsTestRun();
}

// Empty when the English translation could not be loaded (the pictures would show keys).
inline std::optional<Output> setUp(QApplication &app)
{
    if (!AppTranslation::install(app)) {
        std::fputs("the English translation could not be loaded\n", stderr);
        return std::nullopt;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    Output output {args.value(1, QStringLiteral("docs/screenshots")), args.value(2, QStringLiteral("1"))};
    QDir().mkpath(output.folder);
    return output;
}

// Lets layouts and posted updates run before a grab.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

inline bool writePng(QWidget *widget, const QString &path)
{
    const QPixmap pixmap = widget->grab();
    const bool ok = pixmap.save(path, "PNG");
    std::fprintf(stderr, "%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), pixmap.width(), pixmap.height());
    return ok;
}

inline bool showAndSave(QWidget *widget, const QString &path)
{
    widget->show();
    settle();
    return writePng(widget, path);
}

} // namespace RenderSession

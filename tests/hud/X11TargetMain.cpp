// A target window for the panel's X11 test: one line edit in a window of its own process. It
// prints its X window id once it is shown, and its text (percent-encoded) after every change.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("Panel test target"));
    edit.resize(400, 60);
    edit.move(100, 100);
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("TEXT %s\n", QUrl::toPercentEncoding(text).constData());
        std::fflush(stdout);
    });
    edit.show();
    edit.activateWindow();
    QTimer::singleShot(200, [&] {
        std::printf("WINDOW %llu\n", static_cast<unsigned long long>(edit.winId()));
        std::fflush(stdout);
    });
    return app.exec();
}

// A paste target for the X11 tests. It prints what happens to it on stdout, one line each:
//   ready <window id> <pid>          once shown
//   state <base64 text> <caret>      the line edit's text and caret (UTF-16 offset)
//   key <x keycode> <x state> <base64 PRIMARY text or -> for each key press in --keys mode
//   clip <type>=<base64 data> ...    answer to "dumpclip"
//   pasted <base64 CLIPBOARD text>   with --paste-after <ms>: read that long after each key press
//   managed <base64 CLIPBOARD text>  after "watchclip": read at once on every change of owner
// and follows commands on stdin:
//   setclip <type>=<base64> ...      put formats on CLIPBOARD   (answers "clipset")
//   text <base64>                    set the line edit's text
//   select <start> <length> [primary] select in the line edit, and put it on PRIMARY when asked
//   watchclip                        read every new clipboard at once, as a clipboard manager does
//                                    (answers "watching")
//   dumpclip | quit
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray clipboardText()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText() ? mime->text().toUtf8().toBase64() : QByteArray();
}

class KeyRecorder : public QWidget
{
public:
    int pasteAfterMilliseconds = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return;
        default:
            break;
        }
        const QMimeData *primary = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        const QByteArray text = primary && primary->hasText() ? primary->text().toUtf8().toBase64() : "-";
        say("key " + QByteArray::number(event->nativeScanCode()) + ' ' + QByteArray::number(event->nativeModifiers())
            + ' ' + text);
        // A program that reads the clipboard late, as one that asks first or is busy does.
        if (pasteAfterMilliseconds >= 0)
            QTimer::singleShot(pasteAfterMilliseconds, this, [] { say("pasted " + clipboardText()); });
    }
};

void setWmClass(QWidget *window, const QByteArray &wmClass)
{
    auto *native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = native->connection();
    const QByteArray value = wmClass.toLower() + '\0' + wmClass + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
        quint32(value.size()), value.constData());
    xcb_flush(c);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool keys = args.contains(QStringLiteral("--keys"));
    QByteArray wmClass = "QuorvelleTestTarget";
    if (int i = args.indexOf(QStringLiteral("--class")); i >= 0 && i + 1 < args.size())
        wmClass = args[i + 1].toUtf8();

    QWidget *window = keys ? new KeyRecorder : new QWidget;
    if (int i = args.indexOf(QStringLiteral("--paste-after")); keys && i >= 0 && i + 1 < args.size())
        static_cast<KeyRecorder *>(window)->pasteAfterMilliseconds = args[i + 1].toInt();
    QLineEdit *edit = nullptr;
    if (!keys) {
        auto *layout = new QVBoxLayout(window);
        edit = new QLineEdit;
        layout->addWidget(edit);
        auto report = [edit] {
            say("state " + edit->text().toUtf8().toBase64() + ' ' + QByteArray::number(edit->cursorPosition()));
        };
        QObject::connect(edit, &QLineEdit::textChanged, report);
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, report);
    } else {
        window->setFocusPolicy(Qt::StrongFocus);
    }
    window->setWindowTitle(QString::fromUtf8(wmClass));
    window->resize(400, 120);
    window->winId();
    setWmClass(window, wmClass);
    window->show();
    window->activateWindow();
    if (edit)
        edit->setFocus();
    else
        window->setFocus();
    say("ready " + QByteArray::number(window->winId()) + ' ' + QByteArray::number(qint64(::getpid())));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        while (pending.contains('\n')) {
            const int end = pending.indexOf('\n');
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            const QByteArray &command = words.value(0);
            if (command == "quit") {
                app.quit();
            } else if (command == "setclip") {
                auto *mime = new QMimeData;
                for (int i = 1; i < words.size(); ++i) {
                    const int eq = words[i].indexOf('=');
                    mime->setData(QString::fromUtf8(words[i].left(eq)), QByteArray::fromBase64(words[i].mid(eq + 1)));
                }
                QGuiApplication::clipboard()->setMimeData(mime);
                say("clipset");
            } else if (command == "watchclip") {
                QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [](QClipboard::Mode mode) {
                    if (mode == QClipboard::Clipboard)
                        say("managed " + clipboardText());
                });
                say("watching");
            } else if (command == "dumpclip") {
                QByteArray line = "clip";
                const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
                for (const QString &format : mime ? mime->formats() : QStringList())
                    line += ' ' + format.toUtf8() + '=' + mime->data(format).toBase64();
                say(line);
            } else if (command == "text" && edit) {
                edit->setText(QString::fromUtf8(QByteArray::fromBase64(words.value(1))));
            } else if (command == "select" && edit) {
                edit->setSelection(words.value(1).toInt(), words.value(2).toInt());
                if (words.value(3) == "primary")
                    QGuiApplication::clipboard()->setText(edit->selectedText(), QClipboard::Selection);
                say("selected");
            }
        }
    });
    return app.exec();
}

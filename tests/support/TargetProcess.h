#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

// A running test target (tests/support/programs/TestTargetMain.cpp, where its commands and reports
// are listed) and what it has reported so far. The clipboard owners of the X11 tests speak the
// first of its reports, "ready [<window id>]", and are driven by the same class. The waits are
// bounds against a hang; tests that start a target beside the sanitized application on a loaded
// machine pass longer ones.
class TargetProcess
{
public:
    struct Key
    {
        quint32 keycode = 0;
        quint32 state = 0;
        QString primary; // PRIMARY's text when the key arrived, empty when none
    };

    explicit TargetProcess(QStringList arguments)
        : TargetProcess(
            qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/programs/quorvelle-test-target"),
            std::move(arguments))
    {
    }
    TargetProcess(const QString &program, QStringList arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // No accessibility bus for a GTK client: it would start one on the test's session bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        m_process.start();
    }
    // Every target ends when its standard input closes.
    ~TargetProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool waitReady(int timeoutMilliseconds = 10000)
    {
        return QTest::qWaitFor([this] { return m_ready; }, timeoutMilliseconds);
    }
    // Activates the window through the window manager, as a user's click would.
    bool activate()
    {
        return QProcess::execute(QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)})
            == 0;
    }
    void send(const QByteArray &line) { m_process.write(line + '\n'); }
    void setText(const QString &value) { send("text " + value.toUtf8().toBase64()); }
    bool setClipboard(const QMap<QString, QByteArray> &formats)
    {
        QByteArray line = "setclip";
        for (auto it = formats.cbegin(); it != formats.cend(); ++it)
            line += ' ' + it.key().toUtf8() + '=' + it.value().toBase64();
        const int before = m_clipSets;
        send(line);
        return QTest::qWaitFor([&] { return m_clipSets > before; }, 5000);
    }
    // The target's view of CLIPBOARD, read by it.
    std::optional<QMap<QString, QByteArray>> clipboard()
    {
        m_clip.reset();
        send("dumpclip");
        if (!QTest::qWaitFor([this] { return m_clip.has_value(); }, 5000))
            return std::nullopt;
        return m_clip;
    }
    // The target caches a foreign clipboard until it sees the owner change: ask again until the
    // contents match, or the time is up; returns the last contents seen.
    QMap<QString, QByteArray> clipboardWhen(
        const std::function<bool(const QMap<QString, QByteArray> &)> &matches, int timeoutMilliseconds = 5000)
    {
        QMap<QString, QByteArray> last;
        const QDeadlineTimer deadline(timeoutMilliseconds);
        do {
            if (auto now = clipboard()) {
                last = *now;
                if (matches(last))
                    break;
            }
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        return last;
    }
    // From now on it reads every new clipboard at once, as a clipboard manager does.
    bool watchClipboard()
    {
        send("watchclip");
        return QTest::qWaitFor([this] { return m_watching; }, 5000);
    }
    bool select(int start, int length, bool onPrimary)
    {
        const int before = m_selections;
        send("select " + QByteArray::number(start) + ' ' + QByteArray::number(length) + (onPrimary ? " primary" : ""));
        return QTest::qWaitFor([&] { return m_selections > before; }, 5000);
    }

    // Takes in what the target wrote and the event loop has not delivered yet.
    void readPending()
    {
        m_process.waitForReadyRead(0);
        readLines();
    }

    quint64 window = 0;
    qint64 pid = 0;
    QString text;
    int caret = -1;
    // How many text or caret reports came.
    int stateReports = 0;
    QList<Key> keys;
    // What --paste-after read late, and what "watchclip" read at once.
    QStringList pastes;
    QStringList managerReads;

private:
    void readLines()
    {
        while (m_process.canReadLine()) {
            const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
            const QByteArray &kind = words.value(0);
            if (kind == "ready") {
                m_ready = true;
                window = words.value(1).toULongLong();
                pid = words.size() > 2 ? words.value(2).toLongLong() : m_process.processId();
            } else if (kind == "state") {
                text = QString::fromUtf8(QByteArray::fromBase64(words.value(1)));
                caret = words.value(2).toInt();
                ++stateReports;
            } else if (kind == "key") {
                const QByteArray primary = words.value(3);
                keys.append({words.value(1).toUInt(), words.value(2).toUInt(),
                    primary == "-" ? QString() : QString::fromUtf8(QByteArray::fromBase64(primary))});
            } else if (kind == "pasted" || kind == "managed") {
                (kind == "pasted" ? pastes : managerReads)
                    .append(QString::fromUtf8(QByteArray::fromBase64(words.value(1))));
            } else if (kind == "watching") {
                m_watching = true;
            } else if (kind == "clipset") {
                ++m_clipSets;
            } else if (kind == "selected") {
                ++m_selections;
            } else if (kind == "clip") {
                QMap<QString, QByteArray> formats;
                for (int i = 1; i < words.size(); ++i) {
                    const int eq = words[i].indexOf('=');
                    formats.insert(QString::fromUtf8(words[i].left(eq)), QByteArray::fromBase64(words[i].mid(eq + 1)));
                }
                m_clip = formats;
            }
        }
    }

    QProcess m_process;
    bool m_ready = false;
    int m_clipSets = 0;
    int m_selections = 0;
    bool m_watching = false;
    std::optional<QMap<QString, QByteArray>> m_clip;
};

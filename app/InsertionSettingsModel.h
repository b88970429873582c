#pragma once

#include <QObject>
#include <QString>

class AppSettings;

// What the Insertion settings tab shows and does: "Preserve clipboard" and the restore-delay
// stepper. The stepper shows the stored delay as it is, also one outside its range (written by
// hand, or by an older build); only a step writes, and a step lands on the grid inside the range.
class InsertionSettingsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int minimumDelay = 50;
    static constexpr int maximumDelay = 2000;
    static constexpr int delayStep = 50;

    explicit InsertionSettingsModel(AppSettings &settings, QObject *parent = nullptr);

    bool preservesClipboard() const;
    void setPreservesClipboard(bool preserve);

    int delay() const;
    // "150 ms": whole milliseconds, no digit grouping.
    static QString delayText(int milliseconds);
    QString delayText() const { return delayText(delay()); }
    // The whole delay row is off while the clipboard is not preserved; the delay stays stored.
    bool isDelayEnabled() const { return preservesClipboard(); }
    bool canStepUp() const;
    bool canStepDown() const;
    void stepUp();
    void stepDown();

    // The next grid value above or below, inside the range.
    static int steppedUp(int milliseconds);
    static int steppedDown(int milliseconds);

    static QString preserveTitle();
    static QString delayTitle();
    static QString footer();

signals:
    void changed();

private:
    AppSettings &m_settings;
};

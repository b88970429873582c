#pragma once

#include "core/KeyCombo.h"

#include <QPushButton>

#include <functional>

class QKeyEvent;

// The click-to-record control of the shortcuts settings: click it, press the new shortcut, and
// the combo made from that key press replaces the shown one (`comboChanged`). While it records,
// an application-wide event filter takes every key press and shortcut override, so neither the
// window's shortcuts nor the focused control see them, and it grabs the keyboard, so that a
// combination another client holds reaches it as well; the owner unregisters the global hot keys
// for that time through `onRecordingChange`, so pressing the current shortcut is recorded rather
// than triggered.
class HotkeyRecorderView : public QPushButton
{
    Q_OBJECT

public:
    explicit HotkeyRecorderView(QWidget *parent = nullptr);
    ~HotkeyRecorderView() override;

    KeyCombo combo() const { return m_combo; }
    // Shows the bound value; does not notify.
    void setCombo(const KeyCombo &combo);
    // Called with true when recording starts and with false when it ends.
    void setOnRecordingChange(std::function<void(bool)> onRecordingChange);
    // The desktop's beep by default.
    void setBeep(std::function<void()> beep);
    bool isRecording() const { return m_isRecording; }

    void toggleRecording();
    void startRecording();
    void stopRecording();
    // One key press while recording: Escape alone cancels; a shortcut replaces the combo and ends
    // recording; anything else beeps and recording goes on. Modifier keys alone are ignored.
    void handleRecordingKey(const QKeyEvent &event);

signals:
    void comboChanged(const KeyCombo &combo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    KeyCombo m_combo;
    std::function<void(bool)> m_onRecordingChange;
    std::function<void()> m_beep;
    bool m_isRecording = false;
    bool m_isFiltering = false;
};

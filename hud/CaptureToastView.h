#pragma once

#include <QWidget>

class QLabel;
class ToastModel;

// The toast's window: a capsule with a symbol and one line of text. It takes no input and no
// focus and is shown without activating, so clicks reach the window underneath.
class CaptureToastView : public QWidget
{
    Q_OBJECT

public:
    explicit CaptureToastView(ToastModel &model, QWidget *parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void update();

    ToastModel &m_model;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};

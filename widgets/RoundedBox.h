#pragma once

#include <QPalette>
#include <QWidget>

// A container that fills a rounded rectangle in one palette role behind its content (the text
// backgrounds of the preview, the scratchpad editor and the prompt's fields).
class RoundedBox : public QWidget
{
public:
    RoundedBox(QWidget *content, int radius, int padding, QWidget *parent = nullptr,
        QPalette::ColorRole role = QPalette::Base, bool border = false);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    QPalette::ColorRole m_role;
    bool m_border;
};

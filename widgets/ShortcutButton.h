#pragma once

#include <QPushButton>

class QLabel;

// A button whose label is a title and the key cap of the key that does the same, the cap in a
// smaller monospaced face. Exposed to accessibility as one element.
class ShortcutButton : public QPushButton
{
    Q_OBJECT

public:
    ShortcutButton(const QString &title, const QString &keyCap, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QString keyCap() const;
    void setKeyCap(const QString &keyCap);
    // The filled look of the panel's main action.
    void setProminent(bool prominent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updatePalette();

    QLabel *m_title;
    QLabel *m_cap;
    bool m_prominent = false;
};

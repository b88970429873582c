#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;

// The control of a choice field: a segmented row for up to three options, a pop-up menu for
// more. A click anywhere on it reports itself, so that the prompt's focus follows the pointer;
// a ring shows while the prompt's focus is on it.
class ChoiceField : public QWidget
{
    Q_OBJECT

public:
    ChoiceField(const QString &label, const QStringList &options, QWidget *parent = nullptr);

    void setSelection(const QString &value);
    QString selection() const { return m_selection; }
    void setFieldFocused(bool focused);
    bool isFieldFocused() const { return m_focused; }
    bool isSegmented() const { return m_combo == nullptr; }
    QComboBox *comboBox() const { return m_combo; }
    QList<QAbstractButton *> segments() const;

    std::function<void(const QString &)> onSelection;
    std::function<void()> onClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_options;
    QString m_selection;
    bool m_focused = false;
    QButtonGroup *m_group = nullptr;
    QComboBox *m_combo = nullptr;
};

#pragma once

#include "widgets/KeyHint.h"

#include <QList>
#include <QWidget>

// A row of key caps with labels, shown in the action bar while the prompt is active.
class HUDFooterView : public QWidget
{
    Q_OBJECT

public:
    explicit HUDFooterView(QWidget *parent = nullptr);

    void setHints(const QList<KeyHint> &hints);
    const QList<KeyHint> &hints() const { return m_hints; }

private:
    QList<KeyHint> m_hints;
};

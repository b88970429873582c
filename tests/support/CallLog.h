#pragma once

#include "kit/Clock.h"

#include <QString>
#include <QStringList>

// The calls the recording fakes were asked for, in order, shared between them so that a test can
// assert a whole sequence ("read, write, Ctrl+v, restore"). With a clock each entry carries the
// time it was made at, as "@60 Ctrl+v".
class CallLog
{
public:
    explicit CallLog(const Clock *clock = nullptr)
        : m_clock(clock)
    {
    }

    void record(const QString &entry)
    {
        m_entries.append(m_clock ? QStringLiteral("@%1 %2").arg(m_clock->monotonicMilliseconds()).arg(entry) : entry);
    }
    const QStringList &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    const Clock *m_clock;
    QStringList m_entries;
};

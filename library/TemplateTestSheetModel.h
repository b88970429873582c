#pragma once

#include "library/ClipboardReader.h"
#include "library/TemplateTestRun.h"

#include <QObject>

// The state of the "Test template" sheet: one run, its inputs and what the sheet shows of it.
// The clipboard is read only when loadClipboard() is asked for, never when the sheet opens or
// redraws. Main thread only.
class TemplateTestSheetModel : public QObject
{
    Q_OBJECT

public:
    TemplateTestSheetModel(TemplateTestRun run, ClipboardReader readClipboard, QObject *parent = nullptr);

    const TemplateTestRun &run() const { return m_run; }
    const QList<TemplateVariable> &variables() const { return m_run.variables; }

    QString value(const TemplateVariable &variable) const;
    void setValue(const TemplateVariable &variable, const QString &text);

    // True when the template holds a placeholder that the language reads as the clipboard.
    bool usesClipboard() const;
    bool hasLoadedClipboard() const { return m_loadedClipboard; }
    // Reads the clipboard once more; the answer replaces the run's clipboard text.
    void loadClipboard();
    QString clipboardCaption() const;

    ExpandedSnippet output() const { return m_run.expanded(); }
    // The expanded text, or "Empty output" when it is empty.
    QString outputText() const;
    // True when the caret would land before the end of the output.
    bool showsCaretNote() const { return output().caretRewind >= 1; }

    static QString noFieldsText();
    static QString caretNoteText();

signals:
    void changed();

private:
    TemplateTestRun m_run;
    ClipboardReader m_readClipboard;
    bool m_loadedClipboard = false;
    // A newer load outdates an answer still on its way.
    quint64 m_loadGeneration = 0;
};

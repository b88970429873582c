#pragma once

#include <QWidget>

class DirectPasteMonitor;
class QAction;
class DirectPasteStatusView;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class ScratchpadController;
class ScratchpadEditor;
class ShortcutButton;
class TrayWindowModel;

// The tray window's content, top to bottom: the update, stopped-paste and draft banners, Quick
// Insert, the scratchpad and library buttons, the quick scratchpad editor, the capture hint, and
// the direct-paste state with the "More" menu. Shows the model; each control calls one command.
class TrayWindowView : public QWidget
{
    Q_OBJECT
public:
    TrayWindowView(TrayWindowModel &model, ScratchpadController *scratchpad, DirectPasteMonitor *directPaste,
        QWidget *parent = nullptr);

    QWidget *updateBanner() const { return m_updateBanner; }
    QLabel *updateLabel() const { return m_updateLabel; }
    QWidget *stoppedBanner() const { return m_stoppedBanner; }
    QPushButton *copyStoppedButton() const { return m_copyStopped; }
    QWidget *draftBanner() const { return m_draftBanner; }
    ShortcutButton *quickInsertButton() const { return m_quickInsert; }
    QPushButton *scratchpadButton() const { return m_scratchpadButton; }
    QPushButton *libraryButton() const { return m_library; }
    QToolButton *editorDisclosure() const { return m_disclosure; }
    ScratchpadEditor *editor() const { return m_editor; }
    QPushButton *saveAsSnippetButton() const { return m_saveAsSnippet; }
    QLabel *captureShortcutLabel() const { return m_captureShortcut; }
    QLabel *captureCaptionLabel() const { return m_captureCaption; }
    DirectPasteStatusView *directPasteStatus() const { return m_status; }
    QPushButton *enableDirectPasteButton() const { return m_enableDirectPaste; }
    QToolButton *moreButton() const { return m_more; }
    QMenu *moreMenu() const { return m_moreMenu; }
    // The shown rows that the model lists, top to bottom, by object name.
    QStringList shownRows() const;

private:
    void showModel();
    void buildMoreMenu();
    void refreshMoreMenu();

    TrayWindowModel &m_model;
    ScratchpadController *m_scratchpad;
    QWidget *m_updateBanner = nullptr;
    QLabel *m_updateLabel = nullptr;
    QWidget *m_stoppedBanner = nullptr;
    QPushButton *m_copyStopped = nullptr;
    QWidget *m_draftBanner = nullptr;
    ShortcutButton *m_quickInsert = nullptr;
    QPushButton *m_scratchpadButton = nullptr;
    QPushButton *m_library = nullptr;
    QToolButton *m_disclosure = nullptr;
    QWidget *m_editorBox = nullptr;
    ScratchpadEditor *m_editor = nullptr;
    QPushButton *m_saveAsSnippet = nullptr;
    QLabel *m_captureShortcut = nullptr;
    QLabel *m_captureCaption = nullptr;
    DirectPasteStatusView *m_status = nullptr;
    QPushButton *m_enableDirectPaste = nullptr;
    QToolButton *m_more = nullptr;
    QMenu *m_moreMenu = nullptr;
    QList<QWidget *> m_rows;
    QList<QAction *> m_moreActions;
};

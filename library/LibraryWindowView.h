#pragma once

#include "library/LibraryWindowState.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class AppSettings;
class LibrarySidebarView;
class QDialog;
class QLineEdit;
class QMessageBox;
class QStackedWidget;
class SnippetLibrary;
class SnippetListView;
class WindowRequests;

// The library window: the sidebar, the snippet list and the detail column (the placeholder or
// the editor of the selected snippet) in a splitter, the toolbar with the search field, the two
// delete confirmations and the one alert. The state and every rule are LibraryWindowState's;
// this only shows them and calls one operation per control. Sheets open window-modal, without a
// nested event loop; only the export's file dialog is modal.
class LibraryWindowView : public QMainWindow
{
    Q_OBJECT
public:
    // The editor of one snippet, made for each newly selected snippet. An editor that holds
    // typed text not yet in the snippet offers a slot `commitPendingEdits()`, which the window
    // calls before the editor goes and before it saves.
    using EditorFactory = std::function<QWidget *(Snippet *snippet, const QList<SnippetFolder *> &folders)>;
    // A sheet that turns a scratchpad draft into a snippet: given the proposed title and the
    // text, it calls `save` with the title and text to store.
    using ScratchpadSheetFactory = std::function<QDialog *(QWidget *parent, const QString &title, const QString &text,
        std::function<void(const QString &title, const QString &text)> save)>;
    using OnboardingSheetFactory = std::function<QDialog *(QWidget *parent)>;
    using ExportPathChooser = std::function<QString(LibraryWindowState::ExportFormat format)>;

    LibraryWindowView(SnippetLibrary &library, WindowRequests *requests, AppSettings *settings,
        QWidget *parent = nullptr, EditorFactory editorFactory = {});
    ~LibraryWindowView() override;

    LibraryWindowState &state() { return *m_state; }
    LibrarySidebarView *sidebar() const { return m_sidebar; }
    SnippetListView *snippetList() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QMessageBox *alert() const { return m_alert; }
    QWidget *editor() const { return m_editor; }

    void setScratchpadSheetFactory(ScratchpadSheetFactory factory);
    void setOnboardingSheetFactory(OnboardingSheetFactory factory);
    // Where an export goes; by default the file dialog. An empty answer cancels.
    ExportPathChooser chooseExportPath;

    // Puts what the editor and the sidebar's name field hold into the model (at quit, before
    // the final save; and before the window saves on closing).
    void commitPendingEdits();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    void showDetail();
    void showAlert();
    void confirmSnippetDeletion();
    void confirmFolderDeletion();
    void showOnboarding();
    void showScratchpadSheet();
    void exportAs(LibraryWindowState::ExportFormat format);
    QString askExportPath(LibraryWindowState::ExportFormat format);

    std::unique_ptr<LibraryWindowState> m_state;
    EditorFactory m_editorFactory;
    ScratchpadSheetFactory m_scratchpadSheetFactory;
    OnboardingSheetFactory m_onboardingSheetFactory;
    LibrarySidebarView *m_sidebar = nullptr;
    SnippetListView *m_list = nullptr;
    QStackedWidget *m_detail = nullptr;
    QWidget *m_placeholder = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<Snippet> m_editorSnippet;
    QLineEdit *m_search = nullptr;
    QAction *m_duplicateAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QMessageBox *m_alert = nullptr;
    QPointer<QMessageBox> m_snippetConfirmation;
    QPointer<QMessageBox> m_folderConfirmation;
    QPointer<QDialog> m_onboarding;
    QPointer<QDialog> m_scratchpadSheet;
    QUuid m_scratchpadSheetDraft;
};

#pragma once

#include "core/TextSelection.h"
#include "services/DirectPasteMonitor.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class ScratchpadController;
class UpdateService;
class WindowRequests;

// The tray window's content: which rows show, their texts, and one command per control. The
// popup, its view and the icon's context menu show it and call it; they hold no logic.
// Every command that brings up another surface hides the popup first. Main thread only.
class TrayWindowModel : public QObject
{
    Q_OBJECT
public:
    // The rows, top to bottom; the three banners show only while they have something to say.
    enum class Row {
        updateBanner,
        stoppedPaste,
        draftSaveFailed,
        quickInsert,
        panelButtons,
        scratchpadEditor,
        captureHint,
        bottomRow,
    };

    // The entries of the "More" menu, in their order.
    enum class MoreItem {
        welcome,
        userGuide,
        privacy,
        checkForUpdates,
        settings,
        quit,
    };
    struct MoreEntry
    {
        MoreItem item;
        QString text; // "&" already doubled where needed
        QString symbol; // empty: none
        bool enabled = true;
        bool separatorBefore = false;
        QString shortcut; // a key cap, empty for none
    };

    // What the commands do outside the model.
    struct Actions
    {
        std::function<void()> hidePopup;
        std::function<void(bool scratchpad)> showPanel;
        std::function<void()> openLibrary;
        std::function<void()> openWelcome;
        std::function<void()> openSettings;
        std::function<void()> retryInterruptedPaste;
        std::function<void()> copyScratchpadDraft;
        std::function<void(std::optional<TextSelection>)> saveScratchpadAsSnippet;
        std::function<void()> showUserGuide;
        std::function<void()> showPrivacy;
        std::function<void()> showDirectPasteHelp;
        // The delegate's terminate path, with its save.
        std::function<void()> quit;
    };

    struct Sources
    {
        UpdateService *updates = nullptr;
        WindowRequests *requests = nullptr;
        ScratchpadController *scratchpad = nullptr;
        AppSettings *settings = nullptr;
        DirectPasteMonitor *directPaste = nullptr;
    };

    TrayWindowModel(Sources sources, Actions actions, QObject *parent = nullptr);
    ~TrayWindowModel() override;

    QList<Row> rows() const;
    // "Quorvelle 2.1 is available"; empty without a pending update.
    QString updateText() const;
    QString quickInsertShortcut() const;
    QString captureShortcut() const;
    // Follows the capture destination.
    QString captureCaption() const;
    bool canSaveAsSnippet() const;
    bool canCheckForUpdates() const;
    // Whether the bottom row shows the status (true) or the "Enable direct paste" button.
    bool isDirectPasteAvailable() const { return m_directPasteAvailable; }
    QList<MoreEntry> moreEntries() const;

    // The popup came on screen or left it: while visible the direct-paste state is followed;
    // leaving stores the scratchpad at once.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Commands, one per control.
    void viewUpdate();
    void copyStoppedText();
    void retryDraftSave();
    void copyDraft();
    void quickInsert();
    void scratchpad();
    void library();
    void saveAsSnippet(std::optional<TextSelection> editorSelection);
    void enableDirectPaste();
    void trigger(MoreItem item);

signals:
    // Anything the view shows changed (rows, texts, enabled states).
    void changed();

private:
    void hidePopup();
    void refreshDirectPaste();

    Sources m_sources;
    Actions m_actions;
    bool m_visible = false;
    bool m_directPasteAvailable = false;
    DirectPasteMonitor::Watcher m_watcher;
};

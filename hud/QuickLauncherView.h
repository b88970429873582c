#pragma once

#include "core/SnippetSummary.h"
#include "hud/HUDCommand.h"
#include "widgets/SnippetRowDelegate.h"

#include <QWidget>

#include <functional>
#include <optional>

class ElidedLabel;
class HUDModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class LauncherListModel;

// The launcher: search field, the ranked results with Ctrl+1…9 badges on the first nine rows,
// the preview of the selected snippet, and an empty state. Keys never reach it before the
// panel's key table; it sends commands only on pointer actions.
class QuickLauncherView : public QWidget
{
    Q_OBJECT

public:
    using Perform = std::function<void(const HUDCommand &)>;

    // Roles of the result list's items: those the row painter reads, and the body's face.
    enum Role {
        TriggerRole = SnippetRowDelegate::TriggerRole,
        BadgeRole = SnippetRowDelegate::BadgeRole,
        SelectedRole = SnippetRowDelegate::SelectedRole,
        MonospacedRole,
    };

    QuickLauncherView(HUDModel &model, Perform perform, QWidget *parent = nullptr);
    ~QuickLauncherView() override;

    void selectRow(int index);
    void insertRow(int index);
    void clearSearch();

    QLineEdit *searchField() const { return m_search; }
    QListView *resultsList() const { return m_list; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *newSnippetButton() const { return m_plus; }
    QString headerTitle() const;
    QString headerCount() const;
    bool isShowingEmptyState() const;
    QString emptyTitle() const;
    QString emptyDescription() const;
    QList<QPushButton *> emptyActions() const;
    QString previewTitle() const;
    QString previewTags() const;
    QString previewFields() const;
    QString previewBody() const;
    QFont previewBodyFont() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void queueQuery(const QString &text);
    void takeQueuedQuery();
    void syncQuery();
    void syncResults();
    void syncSelection();
    void syncPreview();
    void focusSearch();
    void scrollToSelection();
    void markCurrentRow();

    HUDModel &m_model;
    Perform m_perform;
    LauncherListModel *m_listModel = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_plus = nullptr;
    QStackedWidget *m_area = nullptr;
    QLabel *m_headerTitle = nullptr;
    QLabel *m_headerCount = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_preview = nullptr;
    ElidedLabel *m_previewTitle = nullptr;
    ElidedLabel *m_previewTags = nullptr;
    QWidget *m_previewFieldsRow = nullptr;
    ElidedLabel *m_previewFields = nullptr;
    QPlainTextEdit *m_previewBody = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyDescription = nullptr;
    QPushButton *m_emptyClear = nullptr;
    QPushButton *m_emptyNew = nullptr;
    int m_shownSelection = 0;
    std::optional<SnippetSummary> m_shownPreview;
    // The search text typed but not yet handed to the model.
    std::optional<QString> m_queuedQuery;
};

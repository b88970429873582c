#include "app/WelcomeWindow.h"

#include "resources/SymbolTable.h"
#include "widgets/HUDStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel *textLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QLabel *keyCap(QWidget *parent)
{
    auto *cap = new QLabel(parent);
    cap->setTextFormat(Qt::PlainText);
    cap->setFont(HUDStyle::captionMono(parent->font()));
    const QColor fill = HUDStyle::keyCapBackground(parent->palette());
    cap->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); border-radius: 4px; padding: 4px 8px; }")
            .arg(fill.red())
            .arg(fill.green())
            .arg(fill.blue())
            .arg(fill.alphaF()));
    return cap;
}

QLabel *glyph(const QString &symbol, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(SymbolTable::icon(symbol).pixmap(size, size));
    label->setFixedWidth(qMax(24, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

WelcomeWindow::WelcomeWindow(
    AppSettings *settings, WindowRequests *requests, WelcomeWindowModel::Actions actions, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WelcomeWindow"));
    setWindowTitle(tr("Welcome to Quorvelle"));
    setWindowIcon(SymbolTable::applicationIcon());
    if (!actions.hideWelcome)
        actions.hideWelcome = [this] { close(); };
    m_model = new WelcomeWindowModel(settings, requests, std::move(actions), this);

    setFixedWidth(560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(20);

    auto *icon = new QLabel(this);
    icon->setPixmap(SymbolTable::applicationIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    QFont title = HUDStyle::title2(font());
    title.setWeight(QFont::Bold);
    auto *heading = textLabel(tr("Welcome to Quorvelle"), title, this);
    heading->setAlignment(Qt::AlignCenter);
    auto *subtitle = textLabel(tr("Capture text. Keep snippets ready to paste in any app."), font(), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    HUDStyle::setSecondary(subtitle);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(heading);
    titles->addWidget(subtitle);
    layout->addLayout(titles);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_openLibrary = new QPushButton(SymbolTable::icon(QStringLiteral("books.vertical")), tr("Open library"), this);
    m_openLibrary->setDefault(true);
    m_newSnippet = new QPushButton(SymbolTable::icon(QStringLiteral("plus")), tr("New snippet"), this);
    for (QPushButton *button : {m_openLibrary, m_newSnippet}) {
        button->setMinimumHeight(32);
        button->setIconSize(QSize(18, 18));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    m_features = new QVBoxLayout;
    m_features->setSpacing(16);
    QFont medium = font();
    medium.setWeight(QFont::Medium);
    const QFont callout = HUDStyle::callout(font());
    for (const WelcomeWindowModel::Feature &feature : m_model->features()) {
        // One element for a screen reader: the title, what it does and its shortcut.
        auto *row = new QWidget(this);
        row->setAccessibleName(feature.title);
        row->setAccessibleDescription(feature.description);
        row->setFocusPolicy(Qt::NoFocus);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        rowLayout->addWidget(glyph(feature.symbol, QFontMetrics(HUDStyle::title2(font())).height(), row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(textLabel(feature.title, medium, row));
        QLabel *description = textLabel(feature.description, callout, row);
        HUDStyle::setSecondary(description);
        texts->addWidget(description);
        rowLayout->addLayout(texts, 1);
        rowLayout->addSpacing(12);
        QLabel *cap = keyCap(row);
        rowLayout->addWidget(cap);
        m_caps << cap;
        m_features->addWidget(row);
    }
    layout->addLayout(m_features);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    auto *bottom = new QHBoxLayout;
    m_showAtLaunch = new QCheckBox(tr("Show welcome at launch"), this);
    bottom->addWidget(m_showAtLaunch);
    bottom->addStretch(1);
    m_settings = new QPushButton(SymbolTable::icon(QStringLiteral("gearshape")), QString(), this);
    m_settings->setFlat(true);
    m_settings->setToolTip(tr("Settings"));
    m_settings->setAccessibleName(tr("Settings"));
    bottom->addWidget(m_settings);
    layout->addLayout(bottom);
    auto *note = textLabel(
        tr("Quorvelle stays in the system tray when you close this window."), HUDStyle::caption(font()), this);
    note->setWordWrap(true);
    HUDStyle::setSecondary(note);
    layout->addWidget(note);

    connect(m_openLibrary, &QPushButton::clicked, m_model, &WelcomeWindowModel::openLibrary);
    connect(m_newSnippet, &QPushButton::clicked, m_model, &WelcomeWindowModel::newSnippet);
    connect(m_settings, &QPushButton::clicked, m_model, &WelcomeWindowModel::openSettings);
    connect(m_showAtLaunch, &QCheckBox::toggled, m_model, &WelcomeWindowModel::setShowsAtLaunch);
    connect(m_model, &WelcomeWindowModel::showsAtLaunchChanged, this,
        [this] { m_showAtLaunch->setChecked(m_model->showsAtLaunch()); });
    connect(m_model, &WelcomeWindowModel::featuresChanged, this, &WelcomeWindow::showFeatures);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    m_showAtLaunch->setChecked(m_model->showsAtLaunch());
    showFeatures();
}

void WelcomeWindow::showFeatures()
{
    const QList<WelcomeWindowModel::Feature> features = m_model->features();
    for (qsizetype i = 0; i < features.size() && i < m_caps.size(); ++i) {
        m_caps[i]->setText(features[i].shortcut);
        m_caps[i]->parentWidget()->setAccessibleDescription(
            features[i].description + QStringLiteral(", ") + features[i].shortcut);
    }
}

QStringList WelcomeWindow::shownShortcuts() const
{
    QStringList caps;
    for (const QLabel *cap : m_caps)
        caps << cap->text();
    return caps;
}

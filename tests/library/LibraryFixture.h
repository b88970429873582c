#pragma once

#include "tests/core/StoreFixture.h"

#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "core/WindowRequests.h"
#include "library/LibraryWindowState.h"
#include "kit/InboxPayload.h"
#include "tests/support/ManualScheduler.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

// A library window's state over a real store file, a clock that moves only when told, and the
// shell's requests.
class LibraryFixture : public StoreFixture
{
protected:
    void SetUp() override { reopen(); }
    void TearDown() override { close(); }

    void close()
    {
        m_state.reset();
        m_library.reset();
        m_container.reset();
    }
    // The same file in a new container, whose context knows nothing yet, and a new window state.
    void reopen()
    {
        close();
        m_container = openStore();
        ASSERT_TRUE(m_container);
        m_library = std::make_unique<SnippetLibrary>(m_container->mainContext(), m_clock);
        m_state = std::make_unique<LibraryWindowState>(*m_library, &m_requests, nullptr);
    }

    // An empty store file again.
    void freshStore()
    {
        close();
        m_folder.remove();
        ASSERT_TRUE(QDir().mkpath(m_folder.path()));
        reopen();
    }

    ModelContext &context() { return m_container->mainContext(); }
    LibraryWindowState &state() { return *m_state; }

    SnippetFolder *folder(const QString &name, qint64 sortIndex = 1)
    {
        return context().insert(SnippetFolder::create(name, sortIndex, false, m_clock));
    }
    Snippet *snippet(const QString &title, SnippetFolder *in = nullptr, qint64 sortIndex = 0,
        const QStringList &tags = {}, const QString &body = QString())
    {
        return context().insert(
            Snippet::create(title, QString(), body, tags, true, sortIndex, in, std::nullopt, std::nullopt, m_clock));
    }
    // Saves what the test set up and lets the state take it in.
    void commit()
    {
        ASSERT_TRUE(context().save().hasValue());
        m_state->refresh();
    }

    // Makes every write of the main connection fail, as a store turned read-only would, and
    // back.
    void setReadOnly(bool readOnly)
    {
        QSqlQuery query(QSqlDatabase::database(m_container->connectionName(), false));
        ASSERT_TRUE(query.exec(
            readOnly ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("PRAGMA query_only = OFF")));
    }
    // What the file holds, through a connection of its own.
    QVariant stored(const QString &sql, const QVariantList &bound = {})
    {
        RawDatabase raw(storePath());
        return raw.scalar(sql, bound);
    }

    QStringList visibleTitles() const
    {
        QStringList titles;
        for (const Snippet *s : m_state->visibleSnippets())
            titles.append(s->title());
        return titles;
    }

    ManualScheduler m_clock;
    WindowRequests m_requests;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<SnippetLibrary> m_library;
    std::unique_ptr<LibraryWindowState> m_state;
};

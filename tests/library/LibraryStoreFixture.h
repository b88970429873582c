/*
 * Gives each test its own store and a SnippetLibrary working on that store's main context.
 * folder() and snippet() insert into the context only; a test calls saved() to bring them into the
 * file and stored() to read a column back.
 */
#pragma once

#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/ManualScheduler.h"

// A library over a real store file, with a clock that moves only when told.
class LibraryStoreFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        m_container = openStore();
        ASSERT_TRUE(m_container);
        m_library = std::make_unique<SnippetLibrary>(m_container->mainContext(), m_clock);
    }
    void TearDown() override
    {
        // The library was built on the container's context, so it goes before the container.
        m_library.reset();
        m_container.reset();
    }

    ModelContext &context() { return m_container->mainContext(); }
    SnippetLibrary &library() { return *m_library; }

    SnippetFolder *folder(const QString &name, qint64 sortIndex)
    {
        return context().insert(SnippetFolder::create(name, sortIndex, false, m_clock));
    }
    Snippet *snippet(const QString &title, qint64 sortIndex = 0, SnippetFolder *in = nullptr,
        const QStringList &tags = {}, const QString &body = QStringLiteral("body"))
    {
        return context().insert(
            Snippet::create(title, QString(), body, tags, true, sortIndex, in, std::nullopt, std::nullopt, m_clock));
    }
    // A failed assertion here leaves only this helper: the test is marked as failed but runs on.
    void saved()
    {
        auto result = context().save();
        ASSERT_TRUE(result.hasValue()) << qPrintable(result.error().localizedDescription());
    }
    // What the store file holds for the snippet, through the container's own connection.
    QVariant stored(const Snippet *s, const QString &column)
    {
        // A column name cannot be a bound value, so it is put into the SQL text. The uuid is bound
        // in upper case without braces, the form its column is compared in.
        return scalar(*m_container, QStringLiteral("SELECT %1 FROM snippet WHERE uuid=?").arg(column),
            {s->uuid().toString(QUuid::WithoutBraces).toUpper()});
    }
    // Moves the clock by five seconds and returns the new time, which a later edit should carry as
    // its updatedAt.
    QDateTime later()
    {
        m_clock.advance(std::chrono::seconds(5));
        return m_clock.now();
    }

    ManualScheduler m_clock;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<SnippetLibrary> m_library;
};

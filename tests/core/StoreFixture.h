#pragma once

#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

// A raw SQLite connection of its own, for writing stores by hand and checking what was stored.
class RawDatabase
{
public:
    explicit RawDatabase(const QString &path)
        : m_name(QStringLiteral("raw.") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        m_open = database.open();
    }
    ~RawDatabase()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    // Runs each statement; returns the first error text, or an empty text.
    QString exec(const QStringList &statements)
    {
        QSqlDatabase db = database();
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                return query.lastError().text() + QStringLiteral(" in ") + sql;
        }
        return {};
    }
    // The first column of the first row of `sql`, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &bound = {}) { return scalarOn(database(), sql, bound); }

    static QVariant scalarOn(const QSqlDatabase &db, const QString &sql, const QVariantList &bound = {})
    {
        QSqlQuery query(db);
        query.prepare(sql);
        for (int i = 0; i < bound.size(); ++i)
            query.bindValue(i, bound[i]);
        if (!query.exec() || !query.next())
            return {};
        return query.value(0);
    }

private:
    QString m_name;
    bool m_open = false;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A private folder holding one store file, opened through QuorvelleStore as the application does.
class StoreFixture : public ::testing::Test
{
protected:
    QString storePath() const { return m_folder.filePath(QStringLiteral("Quorvelle/Quorvelle.store")); }

    std::unique_ptr<ModelContainer> openStore()
    {
        auto container = QuorvelleStore::makeContainer(storePath());
        EXPECT_TRUE(container.hasValue()) << (container ? "" : qPrintable(container.error().localizedDescription()));
        return container ? std::move(container).value() : nullptr;
    }

    // A query on the container's own connection, which sees what it wrote.
    static QVariant scalar(ModelContainer &container, const QString &sql, const QVariantList &bound = {})
    {
        return RawDatabase::scalarOn(QSqlDatabase::database(container.connectionName(), false), sql, bound);
    }

    QTemporaryDir m_folder;
};

/*
 * Keeps the CREATE statements of every table in one list and derives both schema versions and the
 * migration between them from it. makeVersion picks the tables whose models belong to a version,
 * and stages() picks those that version 2 has and version 1 lacks. Because the versions share the
 * definitions, editing an existing table's statement changes both of them and adds nothing to the
 * migration. The lists and versions are function-local statics, so the pointers between them stay
 * valid while the program runs.
 */
#include "core/Schema.h"

#include "core/ScratchpadDelivery.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"

namespace {

// One row per table: the model it stores, its name and its CREATE statements. No column has a
// default; ids are AUTOINCREMENT so that a deleted row's id is never handed to a new object.
struct TableDefinition
{
    // The key that ties a table to a version. It is compared by address, as each class has one
    // staticMetaObject.
    const QMetaObject *model;
    QString table;
    // Run when the table is first made, by a new store or by a migration stage, so they carry no
    // IF NOT EXISTS.
    QStringList statements;
    // Kept apart from the statements because these run on stores that may already have the index.
    // Each one needs IF NOT EXISTS.
    QStringList lookupIndexes;
};

const QList<TableDefinition> &tableDefinitions()
{
    // Order matters: a table must come after those it refers to. Columns without NOT NULL are the
    // ones that may be absent, such as last_used_at and folder_id. ON DELETE SET NULL keeps a
    // folder's snippets when its row goes, but SQLite applies it only on connections with foreign
    // keys switched on.
    static const QList<TableDefinition> definitions = {
        {&SnippetFolder::staticMetaObject, QStringLiteral("snippet_folder"),
            {QStringLiteral("CREATE TABLE snippet_folder ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "uuid TEXT NOT NULL UNIQUE, "
                            "name TEXT NOT NULL, "
                            "sort_index INTEGER NOT NULL, "
                            "is_inbox INTEGER NOT NULL, "
                            "created_at INTEGER NOT NULL)")},
            {}},
        {&Snippet::staticMetaObject, QStringLiteral("snippet"),
            {QStringLiteral("CREATE TABLE snippet ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "uuid TEXT NOT NULL UNIQUE, "
                            "title TEXT NOT NULL, "
                            "trigger_text TEXT NOT NULL, "
                            "body TEXT NOT NULL, "
                            "tags TEXT NOT NULL, "
                            "is_monospaced INTEGER NOT NULL, "
                            "sort_index INTEGER NOT NULL, "
                            "use_count INTEGER NOT NULL, "
                            "last_used_at INTEGER, "
                            "created_at INTEGER NOT NULL, "
                            "updated_at INTEGER NOT NULL, "
                            "source_app_name TEXT, "
                            "source_bundle_id TEXT, "
                            "folder_id INTEGER REFERENCES snippet_folder(id) ON DELETE SET NULL)"),
                QStringLiteral("CREATE INDEX snippet_by_folder ON snippet(folder_id)")},
            // The last place in a folder is one index step, not a walk over the folder.
            {QStringLiteral("CREATE INDEX IF NOT EXISTS snippet_by_folder_order ON snippet(folder_id, sort_index)")}},
        {&ScratchpadNote::staticMetaObject, QStringLiteral("scratchpad_note"),
            {QStringLiteral("CREATE TABLE scratchpad_note ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "text TEXT NOT NULL, "
                            "updated_at INTEGER NOT NULL)")},
            {}},
        {&ScratchpadDelivery::staticMetaObject, QStringLiteral("scratchpad_delivery"),
            {QStringLiteral("CREATE TABLE scratchpad_delivery ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "delivery_id TEXT NOT NULL UNIQUE)")},
            {}},
    };
    return definitions;
}

SchemaVersion makeVersion(QVersionNumber identifier, int userVersion, QList<const QMetaObject *> models)
{
    // The models are moved in first, so the loop has to read version.models and not the parameter.
    // The three empty lists are filled below.
    SchemaVersion version {std::move(identifier), userVersion, std::move(models), {}, {}, {}};
    // Tables in dependency order (folders before the snippets that refer to them).
    for (const TableDefinition &definition : tableDefinitions()) {
        // The order of the model list has no effect on the tables. Version 1 names Snippet before
        // SnippetFolder, yet snippet_folder is still created first. A model without a definition
        // gets no table and raises no error.
        if (!version.models.contains(definition.model))
            continue;
        version.tables.append(definition.table);
        version.createStatements.append(definition.statements);
        version.lookupIndexes.append(definition.lookupIndexes);
    }
    return version;
}

} // namespace

const SchemaVersion &QuorvelleSchemaV1::schema()
{
    // Gives three tables, four CREATE statements (snippet has a table and an index) and one lookup
    // index. This list describes stores that already exist: a model added here would drop out of
    // the migration, and those stores would not get its table.
    static const SchemaVersion version = makeVersion(QVersionNumber(1, 0, 0), 1,
        {&Snippet::staticMetaObject, &SnippetFolder::staticMetaObject, &ScratchpadNote::staticMetaObject});
    return version;
}

const QList<const QMetaObject *> &QuorvelleSchemaV1::models()
{
    return schema().models;
}

QVersionNumber QuorvelleSchemaV1::versionIdentifier()
{
    return schema().versionIdentifier;
}

const SchemaVersion &QuorvelleSchemaV2::schema()
{
    // Adds scratchpad_delivery to the tables of version 1, which makes four tables and five CREATE
    // statements.
    static const SchemaVersion version = makeVersion(QVersionNumber(2, 0, 0), 2,
        {&Snippet::staticMetaObject, &SnippetFolder::staticMetaObject, &ScratchpadNote::staticMetaObject,
            &ScratchpadDelivery::staticMetaObject});
    return version;
}

const QList<const QMetaObject *> &QuorvelleSchemaV2::models()
{
    return schema().models;
}

QVersionNumber QuorvelleSchemaV2::versionIdentifier()
{
    return schema().versionIdentifier;
}

const QList<const SchemaVersion *> &QuorvelleMigrationPlan::schemas()
{
    // Oldest first.
    static const QList<const SchemaVersion *> list = {&QuorvelleSchemaV1::schema(), &QuorvelleSchemaV2::schema()};
    return list;
}

const QList<MigrationStage> &QuorvelleMigrationPlan::stages()
{
    static const QList<MigrationStage> list = [] {
        const SchemaVersion &from = QuorvelleSchemaV1::schema();
        const SchemaVersion &to = QuorvelleSchemaV2::schema();
        // A lightweight stage adds the tables of the models that are new in `to`.
        QStringList statements;
        // Walking the definitions, not the model lists, keeps the dependency order for the new
        // tables too.
        for (const TableDefinition &definition : tableDefinitions()) {
            // Only ScratchpadDelivery passes, so the stage holds a single CREATE TABLE. A changed
            // or dropped table would not show up here, since the test looks only for added models.
            // Lookup indexes are left out because opening a store makes them.
            if (to.models.contains(definition.model) && !from.models.contains(definition.model))
                statements.append(definition.statements);
        }
        // Both addresses point at the static versions, not at locals, so they outlive this lambda.
        return QList<MigrationStage> {{MigrationStage::Kind::Lightweight, &from, &to, statements}};
    }();
    return list;
}

#pragma once

#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <QVersionNumber>

// The versioned schemas of the library. A store's version is its `PRAGMA user_version`; the
// tables are made from the statements here and nowhere else.
struct SchemaVersion
{
    QVersionNumber versionIdentifier;
    int userVersion;
    // The model classes, in order.
    QList<const QMetaObject *> models;
    // The tables (and indexes) a store of this version holds.
    QStringList tables;
    // CREATE statements that build this version in an empty database.
    QStringList createStatements;
    // Lookup indexes that change no data, made on every open when missing (IF NOT EXISTS), so a
    // store written before one was added gains it without a new version.
    QStringList lookupIndexes;
};

// One step between two versions, run in one transaction together with the version update.
struct MigrationStage
{
    enum class Kind {
        // Only adds tables; no custom step before or after.
        Lightweight,
    };
    Kind kind;
    const SchemaVersion *from;
    const SchemaVersion *to;
    QStringList statements;
};

namespace QuorvelleSchemaV1 {
// 1.0.0: Snippet, SnippetFolder, ScratchpadNote.
const SchemaVersion &schema();
const QList<const QMetaObject *> &models();
QVersionNumber versionIdentifier();
} // namespace QuorvelleSchemaV1

namespace QuorvelleSchemaV2 {
// 2.0.0: version 1 plus ScratchpadDelivery.
const SchemaVersion &schema();
const QList<const QMetaObject *> &models();
QVersionNumber versionIdentifier();
} // namespace QuorvelleSchemaV2

namespace QuorvelleMigrationPlan {
// [V1, V2].
const QList<const SchemaVersion *> &schemas();
// Exactly one lightweight stage, V1 → V2.
const QList<MigrationStage> &stages();
} // namespace QuorvelleMigrationPlan

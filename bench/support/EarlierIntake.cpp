#include "bench/support/EarlierIntake.h"

#include "core/ModelContext.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetTextHelpers.h"
#include "kit/InboxPayload.h"
#include "kit/Unicode.h"

#include <algorithm>

bool storeTheEarlierWay(ModelContext &context, const InboxPayload &payload)
{
    FetchDescriptor<Snippet> byId;
    const QUuid id = payload.id;
    byId.predicate = [id](const Snippet &snippet) { return snippet.uuid() == id; };
    byId.fetchLimit = 1;
    auto existing = context.fetch(byId);
    if (!existing)
        return false;
    if (!existing->isEmpty())
        return true;
    SnippetFolder *folder = nullptr;
    if (payload.folder) {
        const QString trimmed = Unicode::trimmedBlank(*payload.folder).toString();
        auto folders = context.fetch<SnippetFolder>();
        if (!folders)
            return false;
        qint64 highest = 0;
        for (SnippetFolder *candidate : *folders) {
            if (candidate->name().compare(trimmed, Qt::CaseInsensitive) == 0) {
                folder = candidate;
                break;
            }
            highest = std::max(highest, candidate->sortIndex());
        }
        if (!folder)
            folder = context.insert(SnippetFolder::create(trimmed, highest + 1, false));
    }
    qint64 sortIndex = 0;
    if (folder) {
        const QList<Snippet *> siblings = folder->snippets();
        if (!siblings.isEmpty()) {
            qint64 highest = siblings.first()->sortIndex();
            for (const Snippet *sibling : siblings)
                highest = std::max(highest, sibling->sortIndex());
            sortIndex = highest + 1;
        }
    }
    std::unique_ptr<Snippet> made = Snippet::create(SnippetText::derivedTitle(payload.content), QString(),
        payload.content, payload.tags, true, sortIndex, folder, QStringLiteral("Command Line"), std::nullopt);
    made->setUuid(payload.id);
    context.insert(std::move(made));
    return context.save().hasValue();
}

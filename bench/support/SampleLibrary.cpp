#include "bench/support/SampleLibrary.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"

#include <QList>
#include <QUuid>

QString sampleText(QRandomGenerator &random)
{
    static const QString words = QStringLiteral("deploy review docker commit follow meeting notes prompt query table ");
    QString body;
    const int length = 200 + int(random.bounded(1800));
    while (body.size() < length)
        body += words.mid(int(random.bounded(words.size() - 10)), 10);
    return body;
}

bool writeSampleLibrary(const QString &storePath, int size)
{
    auto container = QuorvelleStore::makeContainer(storePath);
    if (!container)
        return false;
    ModelContext &context = container.value()->mainContext();
    QRandomGenerator random(7);
    QList<SnippetFolder *> folders;
    for (int i = 0; i < 10; ++i) {
        folders.append(context.insert(SnippetFolder::create(
            i == 0 ? QStringLiteral("Captured") : QStringLiteral("Folder %1").arg(i), i, i == 0)));
    }
    for (int i = 0; i < size; ++i) {
        SnippetFolder *folder = i % 3 == 0 ? nullptr : folders[int(random.bounded(folders.size()))];
        context.insert(Snippet::create(QStringLiteral("Snippet %1").arg(i), QStringLiteral("/s%1").arg(i),
            sampleText(random), {QStringLiteral("tag%1").arg(random.bounded(40))}, i % 2 == 0, i, folder));
    }
    return context.save().hasValue();
}

std::vector<InboxPayload> samplePayloads(int count)
{
    QRandomGenerator random(11);
    std::vector<InboxPayload> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        InboxPayload payload;
        payload.id = QUuid::createUuid();
        payload.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i);
        payload.content = sampleText(random);
        switch (i % 4) {
        case 0:
            break;
        case 1:
            payload.folder = QStringLiteral("folder %1").arg(1 + i % 9);
            break;
        case 2:
            payload.folder = QStringLiteral("Pushed %1").arg(i % 5);
            break;
        case 3:
            payload.folder = QStringLiteral("CAPTURED");
            break;
        }
        payload.tags = {QStringLiteral("cli")};
        list.push_back(std::move(payload));
    }
    return list;
}

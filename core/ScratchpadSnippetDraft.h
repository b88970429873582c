#pragma once

#include <QString>
#include <QUuid>

// Scratchpad text waiting for the library window's save sheet. A new id for every draft tells
// the sheet that this is a new request, also for the same text.
struct ScratchpadSnippetDraft
{
    QUuid id;
    QString body;
};

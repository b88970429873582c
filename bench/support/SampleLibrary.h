#pragma once

#include "kit/InboxPayload.h"

#include <QRandomGenerator>
#include <QString>

#include <vector>

// The library and the pushes the intake benchmarks feed, the same in every run: the generators
// are seeded.

// 200 to 2,000 characters of words a snippet would hold.
QString sampleText(QRandomGenerator &random);
// `size` snippets, two in three of them in ten folders (the first the captured one), saved to a
// new store at `storePath`.
bool writeSampleLibrary(const QString &storePath, int size);
// Pushes into existing folders (named in another case), into new ones and unfiled.
std::vector<InboxPayload> samplePayloads(int count);

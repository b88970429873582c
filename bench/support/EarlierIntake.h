#pragma once

class ModelContext;
struct InboxPayload;

// The coordinator's intake of one pushed snippet before SnippetLibrary took it over, kept to
// measure against: every snippet fetched to find one uuid, the folders walked for one by name,
// the folder's snippets walked for the last place, one save per push. False when it failed.
bool storeTheEarlierWay(ModelContext &context, const InboxPayload &payload);

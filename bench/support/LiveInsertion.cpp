#include "bench/support/LiveInsertion.h"

#include "kit/Clock.h"

LiveInsertion::LiveInsertion()
    : service(SnippetInsertionService::Dependencies {
        [] { return InsertionSettings {}; },
        &borrower,
        &primaryBorrower,
        KeystrokePoster::live(sink),
        [this] { return trust.isTrusted(); },
        &windows,
        &Scheduler::live(),
    })
{
}

#pragma once

#include <QtGlobal>

// The user's own keyboard and mouse activity; synthetic events we post are not counted.
class InputActivity
{
public:
    virtual ~InputActivity() = default;

    // Whether a key or mouse button was pressed after `monotonicMilliseconds` (the Clock's count).
    virtual bool hadUserInputSince(qint64 monotonicMilliseconds) = 0;
    // Whether any key is held down now, Lock and NumLock aside.
    virtual bool anyKeyDown() = 0;
};

#pragma once

// Whether an insertion pastes into the front application or only puts the text on the clipboard.
enum class InsertionMode { paste, copyOnly };

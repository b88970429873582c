<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AppCoordinator</name>
    <message numerus="yes">
        <source>Imported %n item(s) from the command line</source>
        <translation>
            <numerusform>Imported %n item from the command line</numerusform>
            <numerusform>Imported %n items from the command line</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %n item(s). %1 could not be imported.</source>
        <translation>
            <numerusform>Imported %n item. %1 could not be imported.</numerusform>
            <numerusform>Imported %n items. %1 could not be imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pushed item(s) could not be imported</source>
        <translation>
            <numerusform>%n pushed item could not be imported</numerusform>
            <numerusform>%n pushed items could not be imported</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FloatingHUDPanel</name>
    <message>
        <source>Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HUDActionBar</name>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection or all text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy (%1) or add the raw snippet to the scratchpad (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as snippet…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste literally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy literally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HUDController</name>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HUDModel</name>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyRecorderView</name>
    <message>
        <source>Press Esc to cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click, then press the new shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuickLauncherView</name>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snippet text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No snippets yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No snippets match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save a command, prompt, or message to reuse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try a different title, keyword, tag, or phrase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asks for %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScratchpadEditor</name>
    <message>
        <source>Write or paste text here…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stage text to paste. %1 inserts your selection or all text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScratchpadHUDView</name>
    <message>
        <source>1 character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stage text before you paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draft could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy draft</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VariablePrompt</name>
    <message>
        <source>Next field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VariablePromptView</name>
    <message>
        <source>Fill in 1 value, then press %1 to copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in %1 values, then press %2 to copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in 1 value, then press %1 to paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in %1 values, then press %2 to paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

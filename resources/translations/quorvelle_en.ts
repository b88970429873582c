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
    <message>
        <source>Added to Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read a pushed item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save a pushed item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Captured to Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draft unsaved. Open Scratchpad to recover.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to Captured folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste stopped. Copy the text from Quorvelle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied. Direct paste needs an X11 session.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Quorvelle could not save your changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Quorvelle open to retry or copy the scratchpad draft.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptureError</name>
    <message>
        <source>Capture needs an X11 session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture stopped. Select text and try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineSettingsModel</name>
    <message>
        <source>This copy of Quorvelle has no command-line tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file is at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A link exists, but it points to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point the Link at This App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install quorvelle Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Install Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The install command is on your clipboard. Paste it into a terminal. It asks for your password because %1 is missing or protected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Quorvelle has no command-line tool.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file is at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link could not be created. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quorvelle command sends text to Quorvelle from a shell or a script. Installing adds a link at %1. The command itself stays inside the app.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DirectPasteStatusView</name>
    <message>
        <source>Direct paste available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct paste unavailable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FatalLaunchAlert</name>
    <message>
        <source>Move Quorvelle to a permanent folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvelle is running from a temporary place that cannot be changed. Updates and the quorvelle command both need a fixed home.

Install Quorvelle or move it to a permanent folder, then open it there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvelle can&apos;t open its library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library file could not be opened, so Quorvelle has to quit. Your snippets are still in that file.

To start with an empty library, move the folder that holds it somewhere safe, then open Quorvelle again.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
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
        <source>%1, %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyError</name>
    <message>
        <source>The desktop refused this shortcut. Choose another.</source>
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
    <name>InsertionSettingsModel</name>
    <message>
        <source>%1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preserve clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After a snippet is pasted, Quorvelle puts back what was on your clipboard. Raise the delay if an app pastes your old clipboard instead of the snippet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibrarySidebarModel</name>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibrarySidebarView</name>
    <message>
        <source>Folder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library scopes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryWindowState</name>
    <message>
        <source>All snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your last change could not be saved. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard has no text to capture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export failed. %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryWindowView</name>
    <message>
        <source>Snippet body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvelle Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a snippet to edit, or create one for the text you use often.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New from clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet from the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete snippet…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as JSON…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as Markdown…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders, duplicate, delete, and export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this snippet?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” will be removed from your library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this folder?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The snippets in “%1” stay in your library without a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as JSON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuBarLabel</name>
    <message>
        <source>%1
Quick Insert: %2
Capture selection: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnboardingModel</name>
    <message>
        <source>Thanks for the update!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue without access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Quick Insert from any app with %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Welcome to Quorvelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture text and paste snippets without leaving the app you are in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type “thanks” and press Return to insert the sample below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search practice snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your sample appears here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Practice result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture and direct paste need an X11 session. You can also copy snippets and paste them yourself. Your text stays on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to enable direct paste</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuickLauncherView</name>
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
    <name>SaveScratchpadSnippetSheet</name>
    <message>
        <source>Save as snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snippet text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save snippet</source>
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
    <message numerus="yes">
        <source>%n character(s)</source>
        <translation>
            <numerusform>%n character</numerusform>
            <numerusform>%n characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Quorvelle Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insertion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvelle always stays in the system tray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in taskbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show welcome at launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Captured folder keeps each capture as its own snippet, with the app it came from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send captures to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Now…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look for a new version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shorter restore delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer restore delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvelle reads the text you have selected and pastes at your cursor through the X11 desktop. Your text stays on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to enable direct paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show setup guide…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindowModel</name>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Captured folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct paste available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct paste unavailable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutsSettingsModel</name>
    <message>
        <source>If the desktop already uses a shortcut, it may take it without telling Quorvelle. Pick a different one if a shortcut does nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnippetEditorModel</name>
    <message>
        <source>Text style: monospaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text style: proportional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Captured from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Used %n time(s)</source>
        <translation>
            <numerusform>Used %n time</numerusform>
            <numerusform>Used %n times</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SnippetEditorView</name>
    <message>
        <source>Untitled snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate with commas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snippet text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monospaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add fill-in field…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test template…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled in for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snippet body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnippetListView</name>
    <message>
        <source>Snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search all snippets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n snippet(s)</source>
        <translation>
            <numerusform>%n snippet</numerusform>
            <numerusform>%n snippets</numerusform>
        </translation>
    </message>
    <message>
        <source>In %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorted by title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No snippets yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try a different title, keyword, tag, or phrase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save a command, prompt, or message to reuse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplateFieldSheet</name>
    <message>
        <source>Add a fill-in field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project_name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter at least two choices, one per line. The first is the default.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placeholder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fields with the same name reuse the first field’s value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert field</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplateFieldSheetModel</name>
    <message>
        <source>Use a name like project_name. Defaults and choices can use plain text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplateTestSheet</name>
    <message>
        <source>Test template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load clipboard text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplateTestSheetModel</name>
    <message>
        <source>Clipboard text stays hidden until you load it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using a copy of the clipboard text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no plain text on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This template has no fill-in fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caret position follows the cursor placeholder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayWindowModel</name>
    <message>
        <source>%1 %2 is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves to Captured folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves to Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Quorvelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Quorvelle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayWindowView</name>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste stopped</source>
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
    <message>
        <source>Draft could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick edit scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as snippet…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable direct paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help, updates, settings, and quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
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
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Fill in %n value(s), then press %1 to copy.</source>
        <translation>
            <numerusform>Fill in %n value, then press %1 to copy.</numerusform>
            <numerusform>Fill in %n values, then press %1 to copy.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Fill in %n value(s), then press %1 to paste.</source>
        <translation>
            <numerusform>Fill in %n value, then press %1 to paste.</numerusform>
            <numerusform>Fill in %n values, then press %1 to paste.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WelcomeWindow</name>
    <message>
        <source>Welcome to Quorvelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture text. Keep snippets ready to paste in any app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New snippet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show welcome at launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quorvelle stays in the system tray when you close this window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WelcomeWindowModel</name>
    <message>
        <source>Quick Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find a snippet and paste at the cursor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save selected text from any app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scratchpad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to the scratchpad inside the launcher.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

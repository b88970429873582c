#pragma once

class AppCoordinator;
class DirectPasteMonitor;

// Registers the settings window with the coordinator's router: made on first ask over the live
// settings, update service, hot keys, command-line link and file manager.
namespace SettingsWindowFactory {

void registerWith(AppCoordinator &coordinator, DirectPasteMonitor *directPaste);

} // namespace SettingsWindowFactory

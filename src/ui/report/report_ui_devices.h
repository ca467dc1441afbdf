#pragma once

class IDialogService;

namespace report {

class DeviceRegistry;

// Registers "Screen" (the preview, shown modally) and "Printer" (the
// default printer) beside the file devices; called at start-up.
void RegisterReportUiDevices(DeviceRegistry& registry, IDialogService& dialogs);

}  // namespace report

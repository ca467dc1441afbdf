#pragma once

namespace report {
class DeviceRegistry;
class FunctionRegistry;
}  // namespace report

// The report engine's registries of the program. The devices start with the
// file devices and the functions with the built-in ones; the windowed
// devices ("Screen", "Printer") and the program's own functions are added
// at start-up.
report::DeviceRegistry& ReportDevices();
report::FunctionRegistry& ReportFunctions();

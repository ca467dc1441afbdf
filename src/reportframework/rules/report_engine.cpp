/*
 * Holds the program's two report registries as function statics, each filled at its first call and
 * handed out by reference, so what is added later is seen by every caller.
 */
#include "reportframework/rules/report_engine.h"

#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "reportframework/rules/report_devices.h"

report::DeviceRegistry& ReportDevices() {
  static report::DeviceRegistry devices = QorReportDevices();
  return devices;
}

report::FunctionRegistry& ReportFunctions() {
  static report::FunctionRegistry functions = [] {
    report::FunctionRegistry registry;
    report::AddBuiltinFunctions(registry);
    return registry;
  }();
  return functions;
}

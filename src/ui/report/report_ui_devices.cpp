/*
 * Adds the preview and the printer to the device registry. The screen device gathers pages between
 * begin() and end(), then hands them with the run to a PreviewWindow. Since that window is modal,
 * end() returns only after the user closes it.
 */
#include "ui/report/report_ui_devices.h"

#include "platform/report/device.h"
#include "platform/report/report_run.h"
#include "ui/report/preview_window.h"
#include "ui/report/printer_device.h"

namespace report {

namespace {

// Collects the pages and shows them in the preview when the print ends.
class ScreenDevice : public Device {
 public:
  ScreenDevice(const DeviceRegistry& devices, IDialogService& dialogs) : devices_(devices), dialogs_(dialogs) {}
  void begin(const DeviceJob& job) override {
    run_ = job.run;
    pages_ = std::make_unique<PageStore>();
  }
  void page(const Page& page) override { pages_->add(page); }
  void end() override {
    if (!run_) throw DeviceError("The preview needs the report's run");
    // The store moves into the window, so pages_ is null afterwards and page() needs a new
    // begin().
    PreviewWindow window(*run_, devices_, dialogs_, std::move(pages_));
    window.setHooks({run_->options().onSearchData, run_->options().onEmail});
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
  }
  void abort() override { pages_.reset(); }

 private:
  const DeviceRegistry& devices_;
  IDialogService& dialogs_;
  ReportRun* run_ = nullptr;
  std::unique_ptr<PageStore> pages_;
};

}  // namespace

void RegisterReportUiDevices(DeviceRegistry& registry, IDialogService& dialogs) {
  // The factory keeps references, so the registry and the dialog service must outlive its use.
  registry.add(
      {ScreenDeviceName, "", "", [&registry, &dialogs] { return std::make_unique<ScreenDevice>(registry, dialogs); }});
  registry.add({PrinterDeviceName, "", "", [] { return std::make_unique<PrinterDevice>(); }});
}

}  // namespace report

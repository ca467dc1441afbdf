#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/device.h"
#include "platform/report/page.h"
#include "platform/report/report_run.h"
#include "reportframework/rules/report_engine.h"

// What a capturing device got: every text it was asked to draw, page by
// page, and the copies of each print.
struct TCapturedPrints {
  std::vector<std::string> Texts;
  std::vector<int> Copies;
  int Pages = 0;
  // Whether a run offered the preview its Search Data.
  bool SearchDataOffered = false;
  bool Has(const std::string& text) const {
    for (const std::string& item : Texts)
      if (item.find(text) != std::string::npos) return true;
    return false;
  }
};

class TCaptureDevice : public report::Device {
 public:
  explicit TCaptureDevice(TCapturedPrints& prints) : prints_(prints) {}
  void begin(const report::DeviceJob& job) override {
    prints_.Copies.push_back(job.copies);
    if (job.run && job.run->options().onSearchData) prints_.SearchDataOffered = true;
  }
  void page(const report::Page& page) override {
    ++prints_.Pages;
    for (const report::DrawItem& item : page.items)
      if (item.kind == report::ItemKind::Text) prints_.Texts.push_back(item.text);
  }
  void end() override {}
  void abort() override {}

 private:
  TCapturedPrints& prints_;
};

// The program's report device of that name replaced by a capturing one for
// the life of the object.
class TScopedCaptureDevice {
 public:
  explicit TScopedCaptureDevice(const std::string& name) : name_(name) {
    if (const report::DeviceInfo* previous = ReportDevices().find(name)) previous_ = *previous;
    ReportDevices().add({name, "", "", [this] { return std::make_unique<TCaptureDevice>(Prints); }});
  }
  ~TScopedCaptureDevice() {
    ReportDevices().add(previous_ ? *previous_
                                  : report::DeviceInfo{name_, "", "", []() -> std::unique_ptr<report::Device> {
                                                         throw report::DeviceError("The test's device is gone");
                                                       }});
  }
  TScopedCaptureDevice(const TScopedCaptureDevice&) = delete;
  TScopedCaptureDevice& operator=(const TScopedCaptureDevice&) = delete;

  TCapturedPrints Prints;

 private:
  std::string name_;
  std::optional<report::DeviceInfo> previous_;
};

#include <gtest/gtest.h>

#include <QComboBox>
#include <string>
#include <vector>

#include "platform/report/device.h"
#include "platform/report/ui/print_dialog.h"
#include "reportframework/core/report_engine.h"

namespace {

TEST(ReportDevicesDialog, PrintToFileOffersTheOwnCaptionsWithoutTheLeftOutOnesOrAnArchive) {
  const report::PrintDialog dialog(ReportDevices(), 1, 1);
  std::vector<std::string> captions;
  for (int i = 0; i < dialog.deviceBox()->count(); ++i) captions.push_back(dialog.deviceBox()->itemText(i).toStdString());
  const std::vector<std::string> expected = {"Rich Text (RTF)", "Text File",   "Excel File",
                                             "Portable Document Format (PDF)", "Comma Separated Values",
                                             "XHTML",           "HTML file",   "BMP Graphic file",
                                             "JPEG Graphic file"};
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(ReportDevices().get("Comma Separated Values").filter, "CSV Files|*.CSV|All Files|*.*");
}

}  // namespace

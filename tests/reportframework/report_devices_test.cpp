/*
 * Checks which report devices can be found by name and in what order they are offered. Each test
 * builds its registry with QorReportDevices() and compares it with the device class objects, which
 * carry the names, or with a fixed list. The class list is longer than the registry, so a class
 * can exist without being offered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/device.h"
#include "reportframework/core/report_devices.h"

namespace {

TEST(ReportDevices, OptionWordsAndRunsFindTheOwnDevicesByTheirClassesNames) {
  const report::DeviceRegistry devices = QorReportDevices();
  struct Case {
    // A reference to the shared class object, not a copy.
    const TQorFileDeviceClass& device;
    const char* name;
    const char* extension;
    const char* filter;
  };
  // Extensions and filters are compared exactly, letter case included: csv and txt are lower case,
  // the others capitals. The two picture formats name each other as second filter instead of all
  // files.
  const Case cases[] = {
      {TQorTextFileDevice, "Comma Separated Values", "csv", "CSV Files|*.CSV|All Files|*.*"},
      {TQorReportTextFileDevice, "Text File", "txt", "Text files|*.TXT|All files|*.*"},
      {TQorPDFDevice, "Portable Document Format (PDF)", "PDF",
       "Portable Document Format Files (PDF)|*.PDF|All Files|*.*"},
      {TQorRTFDevice, "Rich Text (RTF)", "RTF", "Rich Text (RTF)|*.RTF|All Files|*.*"},
      {TQorXHTMLDevice, "XHTML", "HTM", "XHTML Files|*.HTM|All Files|*.*"},
      {TQorBMPGraphicDevice, "BMP Graphic file", "BMP", "BMP Files|*.BMP|JPEG Files|*.JPG"},
      {TQorJPGGraphicDevice, "JPEG Graphic file", "JPG", "JPEG Files|*.JPG|BMP Files|*.BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.ClassName);
    EXPECT_EQ(c.device.DeviceName(), c.name);
    EXPECT_EQ(c.device.DeviceDescription(3), c.name) << "the language index is ignored";
    const report::DeviceInfo* found = devices.find(c.name);
    // Stops the test on a missing device, because the pointer is dereferenced next.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->extension, c.extension);
    EXPECT_EQ(found->filter, c.filter);
    EXPECT_TRUE(found->make()) << "the engine's writer stands behind the name";
  }
  // The printer class has a name but is checked outside the loop: the registry does not offer it,
  // as the next test shows.
  EXPECT_EQ(TQorPRNDevice.DeviceName(), "Printer File");
}

TEST(ReportDevices, TheEnginesOwnNamesAndTheLeftOutFormatsFindNoDevice) {
  const report::DeviceRegistry devices = QorReportDevices();
  // A device answers only to its own display name: "Text File" is found above, while "TextFile" is
  // not.
  for (const char* name : {"TextFile", "ReportTextFile", "PDFFile", "ArchiveFile", "Printer File", "Quattro File",
                           "Lotus 123 File", "Report Archive"})
    EXPECT_EQ(devices.find(name), nullptr) << name;
}

TEST(ReportDevices, OfferedInTheOrderOfRegistrationWithoutTheLeftOutThree) {
  const report::DeviceRegistry devices = QorReportDevices();
  std::vector<std::string> names;
  // The entries are pointers into the registry, which therefore has to stay alive during the loop.
  for (const report::DeviceInfo* device : devices.all()) names.push_back(device->name);
  const std::vector<std::string> expected = {"Rich Text (RTF)", "Text File",   "Excel File",
                                             "Portable Document Format (PDF)", "Comma Separated Values",
                                             "XHTML",           "HTML file",   "BMP Graphic file",
                                             "JPEG Graphic file"};
  EXPECT_EQ(names, expected);
  std::vector<std::string> classes;
  for (const TQorFileDeviceClass* device : QorFileDeviceClasses()) classes.push_back(device->ClassName);
  // Twelve classes stand against nine offered names. The positions checked below pin the class
  // order, in which the unoffered printer class sits fifth.
  EXPECT_EQ(classes.size(), 12u);
  EXPECT_EQ(classes[4], "TQorPRNDevice");
  EXPECT_EQ(classes.back(), "TQorWK1Device");
}

}  // namespace

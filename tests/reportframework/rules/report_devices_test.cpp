/*
 * Checks the list of output devices that reports offer: their names, file extensions, dialog
 * filters and order. QorReportDevices builds a registry that is searched by display name, and the
 * device class objects must agree with it, because a run finds its writer through the name its
 * class gives. Ten of the classes are compared in detail, while the Excel and HTML ones appear
 * only in the order test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/device.h"
#include "reportframework/rules/report_devices.h"

namespace {

// The display names in the order users are offered them. The class names in the last test follow
// the same order, so a new device has to go into both lists at the same place.
std::vector<std::string> TheTwelveInOrder() {
  return {"Rich Text (RTF)",
          "Text File",
          "Excel File",
          "Portable Document Format (PDF)",
          "Printer File",
          "Comma Separated Values",
          "XHTML",
          "HTML file",
          "BMP Graphic file",
          "JPEG Graphic file",
          "Quattro File",
          "Lotus 123 File"};
}

TEST(ReportDevices, OptionWordsAndRunsFindTheOwnDevicesByTheirClassesNames) {
  const report::DeviceRegistry devices = QorReportDevices();
  struct Case {
    const TQorFileDeviceClass& device;
    const char* name;
    const char* extension;
    const char* filter;
  };
  // Two class names are easy to mix up: TQorTextFileDevice writes comma separated values, and
  // TQorReportTextFileDevice writes the plain text file. A filter alternates descriptions and
  // patterns between bars. The BMP and JPEG devices offer each other's pattern second where the
  // others offer all files.
  const Case cases[] = {
      {TQorTextFileDevice, "Comma Separated Values", "csv", "CSV Files|*.CSV|All Files|*.*"},
      {TQorReportTextFileDevice, "Text File", "txt", "Text files|*.TXT|All files|*.*"},
      {TQorPDFDevice, "Portable Document Format (PDF)", "PDF",
       "Portable Document Format Files (PDF)|*.PDF|All Files|*.*"},
      {TQorRTFDevice, "Rich Text (RTF)", "RTF", "Rich Text (RTF)|*.RTF|All Files|*.*"},
      {TQorXHTMLDevice, "XHTML", "HTM", "XHTML Files|*.HTM|All Files|*.*"},
      {TQorBMPGraphicDevice, "BMP Graphic file", "BMP", "BMP Files|*.BMP|JPEG Files|*.JPG"},
      {TQorJPGGraphicDevice, "JPEG Graphic file", "JPG", "JPEG Files|*.JPG|BMP Files|*.BMP"},
      {TQorPRNDevice, "Printer File", "PRN", "Printer File|*.PRN|All files|*.*"},
      {TQorWQ1Device, "Quattro File", "WQ1", "Quattro Files|*.WQ1|All Files|*.*"},
      {TQorWK1Device, "Lotus 123 File", "WK1", "Lotus 123 Files|*.WK1|All Files|*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.ClassName);
    EXPECT_EQ(c.device.DeviceName(), c.name);
    EXPECT_EQ(c.device.DeviceDescription(3), c.name) << "the language index is ignored";
    const report::DeviceInfo* found = devices.find(c.name);
    // Stops the test when the name is unknown, since the checks that follow go through this
    // pointer.
    ASSERT_NE(found, nullptr);
    // Compared with its exact case: most extensions are in capitals, but csv and txt are not.
    EXPECT_EQ(found->extension, c.extension);
    EXPECT_EQ(found->filter, c.filter);
    EXPECT_TRUE(found->make()) << "the engine's writer stands behind the name";
  }
}

TEST(ReportDevices, TheEnginesOwnNamesFindNoDevice) {
  const report::DeviceRegistry devices = QorReportDevices();
  // These names must stay unknown to the registry, so an option or run that uses one of them finds
  // nothing instead of a device outside the twelve.
  for (const char* name : {"TextFile", "ReportTextFile", "PDFFile", "PrinterFile", "QuattroFile", "LotusFile",
                           "ArchiveFile", "Report Archive"})
    EXPECT_EQ(devices.find(name), nullptr) << name;
}

TEST(ReportDevices, OfferedInTheOrderOfRegistration) {
  const report::DeviceRegistry devices = QorReportDevices();
  std::vector<std::string> names;
  for (const report::DeviceInfo* device : devices.all()) names.push_back(device->name);
  // Whole lists are compared, so an extra, absent or moved device fails the test.
  EXPECT_EQ(names, TheTwelveInOrder());
  std::vector<std::string> classes;
  // The class list is kept apart from the registry, so its order is checked separately.
  for (const TQorFileDeviceClass* device : QorFileDeviceClasses()) classes.push_back(device->ClassName);
  EXPECT_EQ(classes, (std::vector<std::string>{"TQorRTFDevice", "TQorReportTextFileDevice", "TQorXLSDevice",
                                               "TQorPDFDevice", "TQorPRNDevice", "TQorTextFileDevice",
                                               "TQorXHTMLDevice", "TQorHTMLDevice", "TQorBMPGraphicDevice",
                                               "TQorJPGGraphicDevice", "TQorWQ1Device", "TQorWK1Device"}));
}

}  // namespace

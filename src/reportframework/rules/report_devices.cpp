/*
 * Defines the file formats a report can be printed to and turns them into a registry for the
 * engine. Each constant pairs a device name with an extension and a save dialog filter;
 * QorReportDevices finds the engine's writer by that name and registers it with the program's own
 * extension and filter. The name is therefore the link between the two sides and has to match the
 * engine's exactly.
 */
#include "reportframework/rules/report_devices.h"

#include "platform/report/device.h"

// ExtFilter alternates captions and patterns, separated by "|".
const TQorFileDeviceClass TQorRTFDevice{"TQorRTFDevice", "Rich Text (RTF)", "RTF",
                                        "Rich Text (RTF)|*.RTF|All Files|*.*"};
// This is the plain text device; TQorTextFileDevice further down is the CSV one.
const TQorFileDeviceClass TQorReportTextFileDevice{"TQorReportTextFileDevice", report::TextDeviceName, "txt",
                                                   "Text files|*.TXT|All files|*.*"};
// The engine writes the open spreadsheet format in place of binary .xls.
const TQorFileDeviceClass TQorXLSDevice{"TQorXLSDevice", report::ExcelDeviceName, "xlsx",
                                        "Excel files|*.XLSX|All files|*.*"};
const TQorFileDeviceClass TQorPDFDevice{"TQorPDFDevice", report::PdfDeviceName, "PDF",
                                        "Portable Document Format Files (PDF)|*.PDF|All Files|*.*"};
const TQorFileDeviceClass TQorPRNDevice{"TQorPRNDevice", report::PrnDeviceName, "PRN",
                                        "Printer File|*.PRN|All files|*.*"};
// Shares its name constant with the check in the report data module that refuses CSV output for
// templates not set up for it.
const TQorFileDeviceClass TQorTextFileDevice{"TQorTextFileDevice", report::CsvDeviceName, "csv",
                                             "CSV Files|*.CSV|All Files|*.*"};
const TQorFileDeviceClass TQorXHTMLDevice{"TQorXHTMLDevice", "XHTML", "HTM", "XHTML Files|*.HTM|All Files|*.*"};
// XHTML and HTML have the same extension, so only the device name tells them apart.
const TQorFileDeviceClass TQorHTMLDevice{"TQorHTMLDevice", "HTML file", "HTM", "HTML files|*.HTM|All files|*.*"};
// The filter also offers JPEG files, but the writer follows from the device name, not from the
// file type picked.
const TQorFileDeviceClass TQorBMPGraphicDevice{"TQorBMPGraphicDevice", "BMP Graphic file", "BMP",
                                               "BMP Files|*.BMP|JPEG Files|*.JPG"};
const TQorFileDeviceClass TQorJPGGraphicDevice{"TQorJPGGraphicDevice", "JPEG Graphic file", "JPG",
                                               "JPEG Files|*.JPG|BMP Files|*.BMP"};
const TQorFileDeviceClass TQorWQ1Device{"TQorWQ1Device", report::WQ1DeviceName, "WQ1",
                                        "Quattro Files|*.WQ1|All Files|*.*"};
const TQorFileDeviceClass TQorWK1Device{"TQorWK1Device", report::WK1DeviceName, "WK1",
                                        "Lotus 123 Files|*.WK1|All Files|*.*"};

std::string TQorFileDeviceClass::DeviceDescription(int) const {
  return Name;
}

const std::vector<const TQorFileDeviceClass*>& QorFileDeviceClasses() {
  // A new device constant has to be listed here as well, or it never reaches the registry.
  // Pointers are enough because the constants live as long as the program.
  static const std::vector<const TQorFileDeviceClass*> classes = {
      &TQorRTFDevice,   &TQorReportTextFileDevice, &TQorXLSDevice,   &TQorPDFDevice,
      &TQorPRNDevice,   &TQorTextFileDevice,       &TQorXHTMLDevice, &TQorHTMLDevice,
      &TQorBMPGraphicDevice, &TQorJPGGraphicDevice, &TQorWQ1Device,  &TQorWK1Device};
  return classes;
}

report::DeviceRegistry QorReportDevices() {
  // The engine's writers under the same names; only the names, extensions
  // and filters are the program's.
  const report::DeviceRegistry writers = report::DeviceRegistry::withFileDevices();
  report::DeviceRegistry devices;
  for (const TQorFileDeviceClass* own : QorFileDeviceClasses()) {
    // The entry is looked up in writers, which therefore stays in scope for the whole loop.
    const report::DeviceInfo& writer = writers.get(own->Name);
    // For TQorXLSDevice this registers the engine's Excel writer with the extension "xlsx" and the
    // filter defined above.
    devices.add({own->DeviceName(), own->DefaultExt(), own->DefaultExtFilter(), writer.make});
  }
  return devices;
}

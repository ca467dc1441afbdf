#pragma once

#include <string>
#include <vector>

namespace report {
class DeviceRegistry;
}

// The program's own file devices. Each answers, without an instance, the
// name a report's DeviceType selects it by, the caption of the print-to-file
// choices (the same text), its default extension and its file-type filter.
struct TQorFileDeviceClass {
  const char* ClassName;
  const char* Name;
  const char* Extension;
  const char* ExtFilter;

  std::string DeviceName() const { return Name; }
  // The language index is accepted and ignored.
  std::string DeviceDescription(int languageIndex = 0) const;
  std::string DefaultExt() const { return Extension; }
  std::string DefaultExtFilter() const { return ExtFilter; }
};

extern const TQorFileDeviceClass TQorRTFDevice;
extern const TQorFileDeviceClass TQorReportTextFileDevice;
extern const TQorFileDeviceClass TQorXLSDevice;
extern const TQorFileDeviceClass TQorPDFDevice;
extern const TQorFileDeviceClass TQorPRNDevice;
extern const TQorFileDeviceClass TQorTextFileDevice;
extern const TQorFileDeviceClass TQorXHTMLDevice;
extern const TQorFileDeviceClass TQorHTMLDevice;
extern const TQorFileDeviceClass TQorBMPGraphicDevice;
extern const TQorFileDeviceClass TQorJPGGraphicDevice;
extern const TQorFileDeviceClass TQorWQ1Device;
extern const TQorFileDeviceClass TQorWK1Device;

// The twelve in their registration order.
const std::vector<const TQorFileDeviceClass*>& QorFileDeviceClasses();

// A registry of the own devices over the engine's writers, in the order
// above; the engine's own names ("TextFile", "PDFFile", an archive)
// are not in it. Screen and Printer are added by the windows' layer. The
// program's runs print through ReportDevices(), made from it.
report::DeviceRegistry QorReportDevices();

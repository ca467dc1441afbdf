/*
 * Keeps a table of output devices by name and can fill one with the devices that write files. A
 * caller looks up an entry and runs its make function to get a new Device for a print; the entries
 * hold factories, so filling the table creates no device. The table is sorted again whenever a new
 * name comes in, by a fixed ranking, so the order of the add() calls does not decide the order of
 * the list. The filter text kept with an entry is in "description|pattern" form, and a helper
 * turns such text into Qt's form.
 */
#include "platform/report/device.h"

#include <algorithm>

#include "ground/values/text_basics.h"
#include "platform/report/devices/csv_device.h"
#include "platform/report/devices/html_device.h"
#include "platform/report/devices/image_device.h"
#include "platform/report/devices/lotus_device.h"
#include "platform/report/devices/pdf_device.h"
#include "platform/report/devices/prn_device.h"
#include "platform/report/devices/rtf_device.h"
#include "platform/report/devices/text_file_device.h"
#include "platform/report/devices/xlsx_device.h"

namespace report {

namespace {

// The position in this array is the sort key of the registry. A name that is not here can still be
// added.
const char* const DeviceOrder[] = {
    ScreenDeviceName, PrinterDeviceName, "Rich Text (RTF)", TextDeviceName,      ExcelDeviceName,    PdfDeviceName,
    PrnDeviceName,    CsvDeviceName,     "XHTML",           "HTML file",         "BMP Graphic file", "JPEG Graphic file",
    WQ1DeviceName,    WK1DeviceName,
};

// An unknown name gets 14, the length of the array, so unknown names tie with one another and sort
// after the known ones.
size_t DeviceRank(std::string_view name) {
  size_t i = 0;
  for (const char* known : DeviceOrder) {
    if (SameText(known, name)) return i;
    ++i;
  }
  return i;
}

}  // namespace

// A replaced entry keeps its place, since its name has the same rank whatever its case. Adding may
// move the entries in memory, so pointers and references got earlier from find(), get() or all()
// must not be used afterwards.
void DeviceRegistry::add(DeviceInfo info) {
  for (DeviceInfo& d : devices_) {
    if (SameText(d.name, info.name)) {
      d = std::move(info);
      return;
    }
  }
  devices_.push_back(std::move(info));
  // The sort must be stable: names outside DeviceOrder have equal ranks and stay in the order they
  // were added.
  std::stable_sort(devices_.begin(), devices_.end(),
                   [](const DeviceInfo& a, const DeviceInfo& b) { return DeviceRank(a.name) < DeviceRank(b.name); });
}

const DeviceInfo* DeviceRegistry::find(std::string_view name) const {
  for (const DeviceInfo& d : devices_) {
    if (SameText(d.name, name)) return &d;
  }
  return nullptr;
}

const DeviceInfo& DeviceRegistry::get(std::string_view name) const {
  const DeviceInfo* d = find(name);
  if (!d) throw DeviceError("There is no output device named \"" + std::string(name) + "\".");
  return *d;
}

std::vector<const DeviceInfo*> DeviceRegistry::all() const {
  std::vector<const DeviceInfo*> out;
  for (const DeviceInfo& d : devices_) out.push_back(&d);
  return out;
}

DeviceRegistry DeviceRegistry::withFileDevices() {
  DeviceRegistry r;
  r.add({"Rich Text (RTF)", "RTF", "Rich Text File|*.rtf", [] { return std::make_unique<RtfDevice>(); }});
  r.add({ExcelDeviceName, "xlsx", "Excel File|*.xlsx", [] { return std::make_unique<XlsxDevice>(); }});
  r.add({"XHTML", "HTM", "XHTML File|*.htm", [] { return std::make_unique<HtmlDevice>(); }});
  // Makes the same device as "XHTML"; only the name and the filter's description differ.
  r.add({"HTML file", "HTM", "HTML File|*.htm", [] { return std::make_unique<HtmlDevice>(); }});
  r.add({"BMP Graphic file", "BMP", "Bitmap File|*.bmp", [] { return std::make_unique<ImageDevice>("BMP"); }});
  r.add({"JPEG Graphic file", "JPG", "JPEG File|*.jpg", [] { return std::make_unique<ImageDevice>("JPEG"); }});
  r.add({TextDeviceName, "txt", "Text File|*.txt", [] { return std::make_unique<TextFileDevice>(); }});
  r.add({PdfDeviceName, "PDF", "PDF File|*.pdf", [] { return std::make_unique<PdfDevice>(); }});
  r.add({CsvDeviceName, "csv", "CSV File|*.csv", [] { return std::make_unique<CsvDevice>(); }});
  r.add({PrnDeviceName, "PRN", "Printer File|*.PRN", [] { return std::make_unique<PrnDevice>(); }});
  r.add({WQ1DeviceName, "WQ1", "Quattro File|*.WQ1",
         [] { return std::make_unique<LotusDevice>(LotusFormat::Wq1); }});
  r.add({WK1DeviceName, "WK1", "Lotus 123 File|*.WK1",
         [] { return std::make_unique<LotusDevice>(LotusFormat::Wk1); }});
  return r;
}

// Splits at the bars, then joins the parts two by two. "a|b|c" gives "a (b)", as a last part
// without a partner is dropped, and an empty filter gives an empty result.
std::string QtFileFilter(std::string_view filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = filter.find('|', start);
    parts.emplace_back(filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::string out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!out.empty()) out += ";;";
    out += parts[i] + " (" + parts[i + 1] + ")";
  }
  return out;
}

}  // namespace report

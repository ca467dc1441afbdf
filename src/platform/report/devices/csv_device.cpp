/*
 * Turns the saved values of each record on a page into a line of text for one staged file. begin()
 * reads the form from the template's root object: fixed length, or separated by a tab, a custom
 * text or, for any other type, a comma. Lines are written page by page, so end() has nothing left
 * to do.
 */
#include "platform/report/devices/csv_device.h"

#include "platform/report/report_model.h"

namespace report {

std::string CsvLine(const ExportRecord& record, bool fixedLength, const std::string& delimiter) {
  std::string line;
  bool first = true;
  for (const SavedValue& v : record.values) {
    if (fixedLength) {
      std::string text = v.text;
      // With length 5, "abcdefg" is cut to "abcde" and "abc" gets two blanks. A length of zero or
      // less leaves the text as it is.
      if (v.length > 0) {
        size_t width = static_cast<size_t>(v.length);
        if (text.size() > width) text.resize(width);
        std::string pad(width - text.size(), ' ');
        text = v.align == TextAlign::Right ? pad + text : text + pad;
      }
      line += text;
      continue;
    }
    if (!first) line += delimiter;
    first = false;
    // An empty delimiter must be left out of the search, because it would be found in every value
    // and quote them all.
    bool quote = v.text.find_first_of("\"\r\n") != std::string::npos ||
                 (!delimiter.empty() && v.text.find(delimiter) != std::string::npos);
    if (!quote) {
      line += v.text;
      continue;
    }
    line += '"';
    for (char c : v.text) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

void CsvDevice::begin(const DeviceJob& job) {
  const TemplateObject& root = job.model->root();
  std::string type = root.text("TextFileType");
  fixed_ = type == "FixedLength";
  delimiter_ = type == "Tab" ? "\t" : type == "Custom" ? root.text("TextFileDelimiter") : ",";
  lineEnd_ = TemplateLineEnding(*job.model);
  out_ = &open(job.fileName);
}

void CsvDevice::page(const Page& page) {
  for (const ExportRecord& record : page.records) out_->put(CsvLine(record, fixed_, delimiter_) + lineEnd_);
}

}  // namespace report

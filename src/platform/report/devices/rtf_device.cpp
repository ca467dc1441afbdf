#include "platform/report/devices/rtf_device.h"

#include <cstdio>

#include "platform/report/devices/text_file_device.h"

namespace report {

std::string RtfEscape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void RtfDevice::begin(const DeviceJob& job) {
  out_ = create(job.fileName);
  out_ << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n\\f0\\fs20\r\n";
  first_ = true;
}

void RtfDevice::page(const Page& page) {
  if (!first_) out_ << "\\page\r\n";
  first_ = false;
  for (const std::string& line : TextGrid(page)) out_ << RtfEscape(line) << "\\par\r\n";
}

void RtfDevice::end() {
  out_ << "}\r\n";
  out_.close();
  if (!out_) throw DeviceError("Cannot write the file \"" + files_.back() + "\"");
}

}  // namespace report

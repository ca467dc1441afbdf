/*
 * Writes a report as one RTF document: begin opens it with its font table, page turns the lines of
 * TextGrid into escaped paragraphs, and end closes the brace begin left open, so the calls must
 * come in that order.
 */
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
      // A byte from 0x80 up becomes a hex escape, 0xE9 for example \'e9, so the output stays plain
      // ASCII.
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void RtfDevice::begin(const DeviceJob& job) {
  out_ = &open(job.fileName);
  out_->put("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n\\f0\\fs20\r\n");
  first_ = true;
}

void RtfDevice::page(const Page& page) {
  if (!first_) out_->put("\\page\r\n");
  first_ = false;
  for (const std::string& line : TextGrid(page)) out_->put(RtfEscape(line) + "\\par\r\n");
}

void RtfDevice::end() {
  out_->put("}\r\n");
}

}  // namespace report

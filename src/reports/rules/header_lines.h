#pragma once

#include <string>

#include "platform/report/value.h"

// The caption and value texts of a report's "Ranges" header, line by line.
struct THeaderLines {
  std::string captions;
  std::string values;
  void Add(const std::string& caption, const std::string& value) {
    if (!captions.empty()) captions += "\r\n";
    if (!values.empty()) values += "\r\n";
    captions += caption;
    values += value;
  }
};

// A text value cut to its column's size.
inline report::Value RangeText(const std::string& value, size_t size) {
  return report::Value::Text(value.substr(0, size));
}

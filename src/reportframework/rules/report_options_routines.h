#pragma once

#include <cstdint>
#include <string>

// What the report-options functions remember for the rest of the program's
// run: the notation all six share, the flag of the barcode and legal
// description options, the two choices of the detail-or-summary and
// date-or-month options, the name category and the sequence number.
struct TReportOptionsMemory {
  std::string Notation;
  bool Flag = false;
  bool Choice1 = true;
  bool Choice2 = false;
  std::string Category;
  int32_t SeqNbr = 0;
};

TReportOptionsMemory& ReportOptionsMemory();

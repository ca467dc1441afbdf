/*
 * Builds two parallel texts, labels and values, in which a line of one belongs to the line at the
 * same place in the other. The two dialog accessors return references to process-wide callbacks,
 * so that assigning through the reference installs a dialog for later callers.
 */
#include "reports/rules/criteria/ds4410_criteria.h"

namespace ds4410 {

namespace {

// A line break ends each of the two texts that is not empty.
void BreakLine(THeaderLines& lines) {
  if (!lines.Labels.empty()) lines.Labels += "\r\n";
  if (!lines.Values.empty()) lines.Values += "\r\n";
}

// An unknown code gives an empty text. HeaderLines still writes the "Tabulate For:" label, so the
// value line stays blank and the lines after it keep their pairing.
std::string TabulateForText(const std::string& tabulateFor) {
  if (tabulateFor == "C") return "Current";
  if (tabulateFor == "S") return "As-of-Settlement";
  if (tabulateFor == "O") return "Original";
  return {};
}

}  // namespace

THeaderLines HeaderLines(const std::string& tabulateFrom, const std::string& taxPeriodValue,
                         const std::string& tabulateFor, const std::string& beginParcel,
                         const std::string& endParcel, const std::string& tifaCode) {
  THeaderLines lines;
  if (tabulateFrom == "C" || tabulateFrom == "Z") {
    lines.Labels = "Tabulate From:";
    lines.Values = "Current - " + taxPeriodValue;
  } else if (tabulateFrom == "P" || tabulateFrom == "Y") {
    lines.Labels = "Tabulate From:";
    lines.Values = (tabulateFrom == "P" ? "Prior Tax Period - " : "Prior Tax Year - ") + taxPeriodValue;
    BreakLine(lines);
    lines.Labels += "Tabulate For:";
    lines.Values += TabulateForText(tabulateFor);
  }
  // One bound is enough to print the range: an empty begin with the end "900" gives " - 900".
  if (!beginParcel.empty() || !endParcel.empty()) {
    BreakLine(lines);
    lines.Labels += "Parcel Nbr Range:";
    lines.Values += beginParcel + " - " + endParcel;
  }
  if (tifaCode.find_first_not_of(' ') != std::string::npos) {
    BreakLine(lines);
    lines.Labels += "TIFA Code:";
    lines.Values += tifaCode;
  }
  return lines;
}

std::function<bool(const TDS4410InputOptions&, TDS4410OutputOptions&)>& FilterDialog() {
  // Starts without a target; calling it in that state throws std::bad_function_call, so test it
  // first.
  static std::function<bool(const TDS4410InputOptions&, TDS4410OutputOptions&)> dialog;
  return dialog;
}

std::function<bool(std::string& tifaList, std::string& districtList)>& TIFAAndDistrictDialog() {
  static std::function<bool(std::string&, std::string&)> dialog;
  return dialog;
}

}  // namespace ds4410

/*
 * Answers single questions about a report by matching text in its template's lines. The scans hand
 * ForEachFileLine a callback that returns true to read on and false to stop at the line that
 * settles the answer. Values pass through TemplateLineValue; GetDataModuleName and
 * SortOrderisOverridden share CaptionAfterLine, and OtherOptionsAre builds on GetDataModuleName.
 * No result is kept between calls, so each one reads the file again. CanPrintToCSVFile alone asks
 * a loaded report model instead.
 */
#include "reportframework/rules/template_scans.h"

#include <filesystem>

#include "foundation/services/files/file_system.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"
#include "platform/report/report_model.h"
#include "reportframework/rules/template_lines.h"

namespace {

std::string FileNameOf(const std::string& templatePath) {
  return std::filesystem::path(templatePath).filename().string();
}

// The value of the first line holding `caption` after the line holding
// `search`, each line case-mapped by `map` first; empty when there is none.
std::string CaptionAfterLine(const std::string& templatePath, const std::string& search, const std::string& caption,
                             std::string (*map)(std::string_view)) {
  std::string value;
  bool found = false;
  ForEachFileLine(templatePath, [&](const std::string& line) {
    const std::string mapped = map(line);
    // The line that matches the search is not itself tested for the caption, so the caption has to
    // stand on a later line.
    if (!found) {
      found = mapped.find(search) != std::string::npos;
      return true;
    }
    if (mapped.find(caption) == std::string::npos) return true;
    // Taken from the mapped line, so the caption comes back in the case that the mapping gives.
    value = TemplateLineValue(mapped);
    return false;
  });
  return value;
}

}  // namespace

std::string GetReportCaption(const std::string& templatePath, bool cutAtAmpersand) {
  std::string caption;
  ForEachFileLine(templatePath, [&](const std::string& line) {
    if (line.find("ArchiveFileName") == std::string::npos) return true;
    caption = TemplateLineValue(line);
    return false;
  });
  // Returned before the cut, so a file name that holds "&" stays whole.
  if (caption.empty()) return FileNameOf(templatePath);
  if (cutAtAmpersand) caption = caption.substr(0, caption.find('&'));
  return caption;
}

std::string GetReportValue(const std::string& templatePath, const std::string& propertyName) {
  const std::string search = UpperCase(propertyName);
  // The file name is only the starting value; a line that names the property replaces it even when
  // its value is empty.
  std::string value = FileNameOf(templatePath);
  ForEachFileLine(templatePath, [&](const std::string& line) {
    if (UpperCase(line).find(search) == std::string::npos) return true;
    value = TemplateLineValue(line);
    return false;
  });
  return value;
}

std::string GetDataModuleName(const std::string& templatePath, const std::string& userName) {
  // The lines are upper-cased before the search, so the whole phrase, user name included, has to
  // be upper-cased too.
  return CaptionAfterLine(templatePath, UpperCase("UserName = '" + userName + "'"), "CAPTION = ", UpperCase);
}

void OtherOptionsAre(const std::string& templatePath, const TStringList& pieces, std::string& options) {
  options.clear();
  // Piece 0 is left out: pieces X, a, b give "A&B".
  for (int i = 1; i < pieces.Count(); ++i) options += (i > 1 ? "&" : "") + UpperCase(pieces[i]);
  TStringList more;
  for (const char* name : {"RTMDMNAME2", "RTMDMNAME3", "RTMDMNAME4"}) {
    Split(GetDataModuleName(templatePath, name), "&", more);
    // Decoding comes after the split, so an encoded "&" inside a piece does not divide it.
    for (int i = 0; i < more.Count(); ++i) options += (options.empty() ? "" : "&") + URLDecode(more[i]);
  }
}

void GetColumnstoPrint(const std::string& templatePath, TStringList& columns) {
  static const std::string phrase = "datafield =";
  columns.Clear();
  ForEachFileLine(templatePath, [&](const std::string& line) {
    const std::string lower = LowerCase(line);
    const size_t at = lower.find(phrase);
    // The phrase ends in "=", and the minus one keeps that sign in the text, so TemplateLineValue
    // cuts exactly there and not at a later "=". A field named twice is added twice.
    if (at != std::string::npos) columns.Add(TemplateLineValue(lower.substr(at + phrase.size() - 1)));
    return true;
  });
}

std::string SortOrderisOverridden(const std::string& templatePath, const std::string& lowerUserName) {
  // Lines are compared in lower case, so a user name holding a capital would never match.
  return Replace(CaptionAfterLine(templatePath, "username = '" + lowerUserName + "'", "caption = ",
                                  [](std::string_view text) { return LowerCase(text); }),
                 ";", ",");
}

bool DoOnePassOnly(const std::string& templatePath) {
  std::error_code error;
  // The overload with an error code reports a missing file without throwing, and returning here
  // keeps ForEachFileLine from raising for it.
  if (!std::filesystem::is_regular_file(templatePath, error)) return false;
  bool onePass = true;
  ForEachFileLine(templatePath, [&](const std::string& line) {
    const std::string lower = LowerCase(line);
    onePass = lower.find("vtpageset") == std::string::npos && lower.find("vtpagecount") == std::string::npos;
    return onePass;
  });
  return onePass;
}

bool TestForPreviewPipeline(const std::string& templatePath) {
  if (Trim(templatePath).empty()) return false;
  bool found = false;
  ForEachFileLine(templatePath, [&](const std::string& line) {
    found = LowerCase(line).find("datapipeline = ppfilters") != std::string::npos;
    return !found;
  });
  return found;
}

int GetReportTag(const std::string& templatePath) {
  std::string value;
  ForEachFileLine(templatePath, [&](const std::string& line) {
    if (UpperCase(line).find("TAG") == std::string::npos) return true;
    value = TemplateLineValue(line);
    return false;
  });
  // Nine digits at most (999999999) fit a 32-bit int, so the conversion below cannot go out of
  // range. A sign is not a digit, so "-5" gives 0.
  if (value.empty() || value.size() > 9) return 0;
  for (char ch : value) {
    if (!IsAsciiDigit(ch)) return 0;
  }
  return std::stoi(value);
}

bool CanPrintToCSVFile(const report::ReportModel& report) {
  return report.hasSavedFields();
}

/*
 * Turns the results list of an export into the file list and body text of a mail.
 */
#include "importexport/rules/rollexport/tax_roll_mail.h"

#include "ground/values/text_basics.h"
#include "importexport/rules/exporter/ascii_exporter.h"

std::vector<std::string> TaxRollMailFiles(const std::vector<std::string>& resultLines, bool zipped) {
  std::vector<std::string> files;
  for (const std::string& line : resultLines) {
    // The blank test comes first, so the first character is read only from a line that has one.
    if (Trim(line).empty() || (zipped && line.front() == ' ')) continue;
    files.push_back(Trim(line));
  }
  return files;
}

std::string TaxRollMailBody(const std::vector<std::string>& files, bool zipped) {
  // Line breaks are written percent-encoded, as %0d%0a, throughout the body.
  std::string body =
      "INSTRUCTIONS BEFORE SENDING: %0d%0a1. Copy this path and file name(s) to the clip board (select text, "
      "right-click, select copy):";
  for (size_t i = 0; i < files.size(); ++i) {
    // One archive follows the colon; plain files each start a line.
    if (!zipped || i > 0) body += "%0d%0a";
    body += files[i];
  }
  return body + "%0d%0a" + AttachStepsText();
}

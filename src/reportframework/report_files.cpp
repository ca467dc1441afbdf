/*
 * Finds the folder of the report templates and reads a template's caption. GetReportCaption scans
 * the template for its ArchiveFileName line, decodes the value with TemplateStringValue and falls
 * back to the file name.
 */
#include "reportframework/report_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "foundation/files/program_info.h"
#include "foundation/options/option_files.h"
#include "foundation/values/text_basics.h"

namespace {

// A template string value: quoted parts ('' inside is one quote) and #nn
// character codes, as the template writer puts them; other text as it stands.
std::string TemplateStringValue(const std::string& text) {
  if (text.empty() || (text[0] != '\'' && text[0] != '#')) return text;
  // 'It''s'#33 gives It's! because the doubled quote becomes one and code 33 is the exclamation
  // mark.
  std::string value;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\'') {
      // A quote that is never closed runs to the end of the text.
      for (++at; at < text.size(); ++at) {
        if (text[at] != '\'') {
          value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\'') {
          value += '\'';
          ++at;
        } else {
          break;
        }
      }
      ++at;
    } else if (text[at] == '#') {
      size_t end = at + 1;
      int code = 0;
      // Digits stop as soon as the code passes 255, so a long run such as #999999 ends at 999 and
      // cannot overflow the int.
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && code <= 255)
        code = code * 10 + (text[end++] - '0');
      // A "#" without digits or with too large a code ends the decoding; what was read before it
      // is kept.
      if (end == at + 1 || code > 255) return value;
      value += static_cast<char>(code);
      at = end;
    } else {
      break;
    }
  }
  return value;
}

}  // namespace

std::string GetReportFilesPath() {
  std::string path = AppOptionsFile ? Trim(AppOptionsFile->ReadString("Paths", "Reports", "")) : std::string();
  // Covers both a missing option file and a blank entry, and leaves the path non-empty for back()
  // below.
  if (path.empty()) path = ProgramFolder() + "REPORTS";
  if (path.back() != '/') path += '/';
  return path;
}

std::string GetReportCaption(const std::string& templatePath) {
  std::ifstream file(templatePath, std::ios::binary);
  std::string line;
  // A file that cannot be opened yields no line, so the file name is returned.
  while (std::getline(file, line)) {
    if (line.find("ArchiveFileName") == std::string::npos) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) break;
    const std::string caption = TemplateStringValue(Trim(line.substr(equals + 1)));
    if (!caption.empty()) return caption;
    // Only the first line with ArchiveFileName counts; when its value is empty, later ones are not
    // tried.
    break;
  }
  return std::filesystem::path(templatePath).filename().string();
}

/*
 * Rewrites a report template with a new caption line. The whole new text is built in memory first,
 * then written through a staged file, and failures to write reach the caller as one error message
 * naming the template.
 */
#include "reportframework/rules/template_caption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/staged_file.h"
#include "platform/report/template_object.h"
#include "reportframework/rules/template_lines.h"

namespace {

// The line end of the template's first line: CR LF or LF.
std::string LineEndOf(const std::string& templatePath) {
  std::ifstream file(templatePath, std::ios::binary);
  std::string first;
  std::getline(file, first);
  // Reading the line strips the LF, so a CR left at its end marks a CR LF file.
  return !first.empty() && first.back() == '\r' ? "\r\n" : "\n";
}

// The template's text with the caption line in place.
std::string TextWithCaption(const std::string& templatePath, const std::string& caption) {
  const std::string lineEnd = LineEndOf(templatePath);
  std::string text;
  int lineNo = 0;
  ForEachFileLine(templatePath, [&](const std::string& line) {
    // The caption goes in ahead of the second line, and every old line containing the name is
    // dropped, so saving again replaces it. A template of one line gets no caption.
    if (++lineNo == 2) text += "  ArchiveFileName = " + report::QuoteTemplateString(caption) + lineEnd;
    if (line.find("ArchiveFileName") == std::string::npos) text += line + lineEnd;
    return true;
  });
  return text;
}

}  // namespace

void SaveReportCaption(const std::string& templatePath, const std::string& caption) {
  const std::string text = TextWithCaption(templatePath, caption);
  struct stat status {};
  if (::stat(templatePath.c_str(), &status) != 0 || ::access(templatePath.c_str(), W_OK) != 0)
    throw EQorFileError("Cannot write the report \"" + templatePath + "\".");
  try {
    TStagedFile file(templatePath);
    // The write is checked before the commit, so a failed write throws without reaching it.
    file.Stream() << text;
    file.CheckWritten();
    file.Commit();
  } catch (const EQorFileError&) {
    throw EQorFileError("Cannot write the report \"" + templatePath + "\".");
  }
}

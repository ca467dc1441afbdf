#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/template_object.h"

namespace report {

// One line of a template file, without its line end.
struct TemplateLine {
  int number = 0;
  std::string text;
};

// Splits the file text at LF or CRLF.
std::vector<TemplateLine> SplitTemplateLines(std::string_view text);

// Reads the value that starts at `column` (1-based) of a property line. A
// heredoc takes its raw lines from `lines` after `index` and moves `index`
// to its terminator line. Raises TemplateError.
PropValue LexPropValue(const std::vector<TemplateLine>& lines, size_t& index, int column, const std::string& file);

}  // namespace report

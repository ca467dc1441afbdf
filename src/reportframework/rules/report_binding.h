#pragma once

#include <string>
#include <string_view>

// What a template's binding captions say: the caption of label "RTMDMNAME"
// is split at "&" and URL-decoded into the data module word, the procedure
// word and option words; every piece of "RTMDMNAME2" to "RTMDMNAME5" is a
// further option word.
struct TReportBinding {
  std::string DataModule;
  std::string ProcedureWord;  // upper case
  // Each option word upper-cased and led by "&", in caption order; empty or
  // beginning with "&".
  std::string Options;
};

// False, with nothing read further, when the template's "RTMDMNAME" caption
// is missing or blank. A "%" not followed by two hexadecimal digits raises.
bool ReadReportBinding(const std::string& templatePath, TReportBinding& binding);

// Whether options holds "&" + word; a longer word that begins with it counts.
bool OptionWordPresent(std::string_view options, std::string_view word);

/*
 * Reads from a report template which data module, procedure and options it is bound to, and
 * answers questions about the options. The words are upper-cased here, except the data module
 * word, whose case is left to the caller.
 */
#include "reportframework/rules/report_binding.h"

#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/template_scans.h"

namespace {

void AppendOptionWords(const TStringList& pieces, int first, std::string& options) {
  for (int i = first; i < pieces.Count(); ++i) options += "&" + UpperCase(pieces[i]);
}

}  // namespace

bool ReadReportBinding(const std::string& templatePath, TReportBinding& binding) {
  // Reset first, so a false return leaves an empty binding instead of an earlier template's words.
  binding = {};
  const std::string caption = Trim(GetDataModuleName(templatePath, "RTMDMNAME"));
  if (caption.empty()) return false;
  TStringList pieces;
  URLSplit(caption, pieces);
  if (pieces.Count() > 0) binding.DataModule = pieces[0];
  if (pieces.Count() > 1) binding.ProcedureWord = UpperCase(pieces[1]);
  // Options begin at the third piece: "DM&proc&a&b" gives "&A&B".
  AppendOptionWords(pieces, 2, binding.Options);
  for (const char* more : {"RTMDMNAME2", "RTMDMNAME3", "RTMDMNAME4", "RTMDMNAME5"}) {
    URLSplit(GetDataModuleName(templatePath, more), pieces);
    AppendOptionWords(pieces, 0, binding.Options);
  }
  return true;
}

bool OptionWordPresent(std::string_view options, std::string_view word) {
  // The search is case-sensitive, so word has to be passed in upper case.
  return options.find("&" + std::string(word)) != std::string_view::npos;
}

/*
 * Converts filter dialog settings to and from their stored text and writes the criteria lines of a
 * sort position.
 */
#include "reportframework/rules/filter_dialog_text.h"

#include "ground/values/qor_strings_lists.h"

std::string EncodeFilterDialogText(const TStringList& criteria) { return URLJoin(criteria); }

void DecodeFilterDialogText(const std::string& text, TStringList& criteria) { URLSplit(text, criteria); }

void AddSortOrderLines(TStringList& lines, int position, const std::string& caption, const std::string& key) {
  const std::string n = std::to_string(position);
  lines.Add("UIORDERBY" + n + "=" + caption);
  lines.Add("ORDERBY" + n + "=" + key);
  // Position 2 with key "NAME" stops after ORDERBY2=NAME; position 1 also writes ORDERBY=NAME.
  if (position != 1) return;
  lines.Add("UIORDERBY=" + caption);
  lines.Add("ORDERBY=" + key);
}

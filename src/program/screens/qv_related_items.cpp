/*
 * Sorts the lines of one option section into four side lists by the words found in them. Class
 * lines are read first, then the user's lines, which can only add reports; placeholders come last.
 * The rules are callbacks that may be unset: a permission then counts as given, but no report is
 * listed.
 */
#include "program/screens/qv_related_items.h"

#include <charconv>

#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"

namespace {

// Caption before the first "&", target after the last one.
TQVRelatedItem CaptionAndTarget(const std::string& value) {
  const std::size_t first = value.find('&');
  if (first == std::string::npos) return {value, value};
  // "Calc&x&TCalc" gives the caption Calc and the target TCalc; what lies between the first and
  // the last separator is dropped.
  return {value.substr(0, first), value.substr(value.rfind('&') + 1)};
}

bool ReadViewIndex(const std::string& text, int& index) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void AddPlaceholder(std::vector<TQVRelatedItem>& items, const char* caption, const char* value) {
  if (items.empty()) items.push_back({caption, value});
}

void AddReport(std::vector<TQVRelatedItem>& reports, const TQVRelatedItemRules& rules, const std::string& value) {
  if (!rules.ReportOf) return;
  const std::optional<TQVRelatedItem> report = rules.ReportOf(value);
  if (!report) return;
  // Compares the target alone, so the first caption wins when two lines lead to the same report.
  for (const TQVRelatedItem& listed : reports)
    if (listed.Value == report->Value) return;
  reports.push_back(*report);
}

}  // namespace

TQVRelatedItems BuildRelatedItems(const TStringList& classLines, const TQVRelatedItemRules& rules,
                                  const TStringList* userLines) {
  TQVRelatedItems items;
  for (int index = 0; index < classLines.Count(); ++index) {
    const std::string line = classLines[index];
    const std::string value = classLines.ValueFromIndex(index);
    // The tests below are not exclusive: one line can feed several lists, but a refused tool or
    // step ends its line at once.
    const auto holds = [&line](const char* kind) { return line.find(kind) != std::string::npos; };
    if (holds("Tools")) {
      const TQVRelatedItem tool = CaptionAndTarget(value);
      if (rules.ClassPermitted && !rules.ClassPermitted(tool.Value)) continue;
      if (rules.OnlyPublic && UpperCase(tool.Value) != PublicToolClass) continue;
      items.Tools.push_back(tool);
    }
    if (holds("Steps")) {
      const TQVRelatedItem step = CaptionAndTarget(value);
      int viewIndex = 0;
      // Only a target that reads as a whole number is put to ViewPermitted; a step with another
      // target is listed without asking.
      if (ReadViewIndex(step.Value, viewIndex) && rules.ViewPermitted && !rules.ViewPermitted(viewIndex)) continue;
      items.Steps.push_back(step);
    }
    if (holds("Reports")) AddReport(items.Reports, rules, value);
    if (holds("Graphs")) items.Graphs.push_back(CaptionAndTarget(value));
  }
  if (userLines)
    for (int index = 0; index < userLines->Count(); ++index)
      if ((*userLines)[index].find("Reports") != std::string::npos)
        AddReport(items.Reports, rules, userLines->ValueFromIndex(index));
  // Has to follow both passes: AddPlaceholder acts only on an empty list, and an earlier one would
  // stand beside the user's reports.
  AddPlaceholder(items.Tools, NoToolsDefined, NoToolsForm);
  AddPlaceholder(items.Steps, NoStepsDefined, "");
  AddPlaceholder(items.Reports, NoReportsDefined, NoReportsFile);
  return items;
}

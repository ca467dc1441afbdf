#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TStringList;

// One entry of a side list: its caption and what it opens (a form class, a
// view index, a report file).
struct TQVRelatedItem {
  std::string Caption;
  std::string Value;
};

// The side lists of a hosted form class, each with its placeholder when empty.
struct TQVRelatedItems {
  std::vector<TQVRelatedItem> Steps;
  std::vector<TQVRelatedItem> Tools;
  std::vector<TQVRelatedItem> Reports;
  std::vector<TQVRelatedItem> Graphs;
};

// What the user may see in the side lists.
struct TQVRelatedItemRules {
  std::function<bool(const std::string& className)> ClassPermitted;
  // Whether the hosted class shows the view of that index; all when unset.
  std::function<bool(int viewIndex)> ViewPermitted;
  bool OnlyPublic = false;
  // The entry a report line's value gives (caption and file); none when the
  // report is not there. Unset: no reports are listed.
  std::function<std::optional<TQVRelatedItem>(const std::string& value)> ReportOf;
};

inline constexpr const char* NoToolsDefined = "No Tools Defined";
inline constexpr const char* NoToolsForm = "NOFORM";
inline constexpr const char* NoStepsDefined = "No Steps Defined";
inline constexpr const char* NoReportsDefined = "No Reports Defined";
inline constexpr const char* NoReportsFile = "NOREPORT";
// The one tool a user with only public rights sees.
inline constexpr const char* PublicToolClass = "TQVESTIMATECALCTOOLFORM";

// Builds the side lists from the lines (name=value, as read) of the App
// option section named after the hosted class. A line whose name or value
// holds "Tools", "Steps" or "Graphs" (case counts) gives an entry of that
// list: the caption is the value's text before its first "&", the target the
// text after its last "&" (the whole value without one). Tools need a
// permitted class (only the estimate calculator for only-public users);
// steps a permitted view. Report lines of both the class lines and the
// user's lines (those holding "Reports") give the reports ReportOf finds, a
// report listed by both once.
TQVRelatedItems BuildRelatedItems(const TStringList& classLines, const TQVRelatedItemRules& rules,
                                  const TStringList* userLines = nullptr);

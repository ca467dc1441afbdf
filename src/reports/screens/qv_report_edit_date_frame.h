#pragma once

#include <string>
#include <vector>

#include "reportframework/screens/report_actv_types_frame.h"
#include "reports/rules/criteria/edit_date_criteria.h"

class TParcelSearchCriteria;

// The "Activity Types" page of the tax report, advanced, denial and DS4410
// filters: the activities its modes offer within a date range, optionally
// by one of two users, as lines, readable text and a WHERE fragment.
class TQVReportEditDateFrame : public TVNSReportActvTypesFrame {
 public:
  explicit TQVReportEditDateFrame(QWidget* parent = nullptr);

  // Set by the owning dialog before the initial states.
  TEditDateModes Modes;
  // The table name or alias of the list the fragment filters (20 characters).
  std::string TableName;

  void LoadListBox();
  void SetInitialStates();
  void SetDefaultSplitDates();
  void GetSpecificControlsValues(TStringList& lines) const;
  // The dates, users and activity choice back from a saved filter's lines;
  // the listed types are chosen by their codes.
  void SetSpecificControlsValues(const TStringList& lines);
  // " and (...)" of the choice; a date box that holds no date raises
  // EReportCriteriaError naming it.
  void GetSQL(const TStringList& lines, bool unused, std::string& sql) const;
  void EnglishSQL(const TStringList& lines, std::string& text) const;
  // Refuses a user name without a date range, with a message; the page is
  // shown and the beginning date focused.
  bool Validate();
  void AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) const;
  TEditDateState EditState() const;

  // The captions of comma-separated codes joined by ","; unknown ones dropped.
  static void ActivityCodestoEnglish(const std::string& codes, std::string& text);

 private:
  std::vector<std::string> FCodes;
};

#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/selection_pages.h"

class QLineEdit;
class QListWidget;
class TParcelSearchCriteria;
class TQORCalendarEdit;
class TTestQorRadioButtonv3;

// The "Activity Types" page of the tax-system reports dialog: the kinds of
// activity on a parcel within a date range, optionally by one of two users.
class TVNSReportActvTypesFrame : public TQORFrame {
 public:
  explicit TVNSReportActvTypesFrame(QWidget* parent = nullptr);

  void LoadListBox();
  void SetInitialStates();
  // With DefaultSplitDates: "Split Date" over the server's current year.
  void SetDefaultSplitDates();
  void EnableControls(const std::string&) {}
  void GetSpecificControlsValues(TStringList& lines) const;
  void SetSpecificControlsValues(const TStringList&) {}
  void AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) const;
  TActivityTypesState State() const;

  bool DefaultSplitDates = false;
  TQORCalendarEdit* edtBeginLastEditDate;
  TQORCalendarEdit* edtEndLastEditDate;
  TTestQorRadioButtonv3* rbAny;
  TTestQorRadioButtonv3* rbThisData;
  QListWidget* lbEdits;
  QLineEdit* edtUser1;
  QLineEdit* edtUser2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rbDataClick();
};

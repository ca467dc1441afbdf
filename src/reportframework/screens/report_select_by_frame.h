#pragma once

#include <string>
#include <vector>

#include "ui/controls/edit_mode_setter.h"
#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/selection_pages.h"

class QGroupBox;
class TParcelSearchCriteria;
class TQorListBoxFilterTopFrame;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;
class TVNSPropClassListFilterFrame;
class TVNSRollTypeFrame;

// The "Selection" page of the tax-system reports dialog: property types,
// roll types, property classes, school districts, tax exemptions and the
// exemption percentage, with the two zero-line choices.
class TVNSReportSelectByFrame : public TQORFrame {
 public:
  explicit TVNSReportSelectByFrame(QWidget* parent = nullptr);

  void LoadListBoxes();
  // The exemptions and "Exemption %" are editable only with a value year.
  void EnableControls(const std::string& valueYear);
  void SetExcludeRetiredClasses(bool value);
  void SetShowAllZeroLines(bool value);
  void SetShowZeroLinesOnly(bool value);
  // The class list reloaded with no roll-type limit.
  virtual void OnRollTypeChange();

  virtual void SetInitialStates();
  virtual void GetSpecificControlsValues(TStringList& lines);
  virtual void SetSpecificControlsValues(const TStringList& lines);
  void AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria);
  // The page as its lines and criteria see it.
  TSelectByState State() const;

  TQorListBoxFilterTopFrame* framePropTypes;
  TVNSRollTypeFrame* frameRollTypes;
  TVNSPropClassListFilterFrame* frameClasses;
  TQorListBoxFilterTopFrame* frameSchoolDist;
  TQorListBoxFilterTopFrame* frameTaxExemptions;
  QGroupBox* pnlResQual;
  TTestQorRadioButtonv3* rbResAll;
  TTestQorRadioButtonv3* rbResYes;
  TTestQorRadioButtonv3* rbResNo;
  TTestQorRadioButtonv3* rbResFull;
  TTestQorRadioButtonv3* rbResPartial;
  TTestQorCheckBoxv3* ckbPrintAllZero;
  TTestQorCheckBoxv3* ckbZeroLinesOnly;

 protected:
  // The classes that remain of an exclude-mode class line, as this page
  // writes it.
  virtual std::vector<std::string> RemainingClasses(const std::string& classesLine) const;

 private:
  // Checking one zero-line box unchecks the other while both are shown.
  void ZeroLineClicked(TTestQorCheckBoxv3* clicked, TTestQorCheckBoxv3* other);

  bool ShowAllZeroLines = false;
  bool ShowZeroLinesOnly = false;
  bool FExemptionsEnabled = true;
  TQorSetControlEditMode FEditMode;
};

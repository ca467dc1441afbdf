#pragma once

#include "reportframework/screens/tabbed_filter_form.h"

class QLineEdit;
class TCustomQorRadioGroup;
class TReportPrintByFrameBase;
class TTblSyTempDataBusinessRules;

// A filter dialog for the tests: a Print By page (the tax-period frame, or
// the tax-system twin) and an Options page with a radio group and an edit.
class TFilterDialogHost : public TVNSTabbedFilterForm {
 public:
  TFilterDialogHost(bool twin, TTblSyTempDataBusinessRules* keyLists, QWidget* parent = nullptr);

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void SetRestoringFilter(bool value) override;
  void InternalSaveFilter(int32_t filterID) override;
  void InternalApplyFilter(int32_t filterID) override;
  void DeleteFilter(const std::string& name) override;

  TReportPrintByFrameBase* PrintBy;
  QWidget* PrintByTabSheet;
  TCustomQorRadioGroup* rgOptions;
  QLineEdit* edtNote;
};

#pragma once

#include <string>

#include "reportframework/screens/tabbed_filter_form.h"

class QLabel;
class TQORTestCustomComboBox;
class TQVReportPrintByFrame;

// The base of the tax report and advanced filters: a tax period and a value
// year over the Print By page, whose parcel list is saved, applied and
// deleted with the saved filters.
class TQVPrintByFilterForm : public TVNSTabbedFilterForm {
 public:
  TQVPrintByFilterForm(const std::string& className, QWidget* parent);

  void DeleteFilter(const std::string& name) override;
  void InternalApplyFilter(int32_t filterID) override;
  void InternalSaveFilter(int32_t filterID) override;
  void SetRestoringFilter(bool value) override;

  QLabel* lblTaxPeriod;
  TQORTestCustomComboBox* cbTaxPeriod;
  QLabel* lblTaxYear;
  TQORTestCustomComboBox* cbTaxYear;
  TQVReportPrintByFrame* framePrintBy;

 protected:
  // The value years of the one chosen tax unit (all units' otherwise); the
  // year shown is kept when still listed. Nothing while a filter is restored.
  void ReloadValueYears();
  // Clears the period and selects `period` when it is listed.
  void SelectTaxPeriod(const std::string& period);
};

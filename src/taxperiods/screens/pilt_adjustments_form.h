#pragma once

#include <memory>

#include "framework/screens/page_wizards.h"
#include "taxperiods/rules/pilt_adjustments.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TQORTestCustomComboBox;

// "PILT Tax Bill Adjustments": picks a unit, a period or year and a PILT
// type, lists the partly paid PILT bills to exclude some, and on Finish
// writes each remaining bill off to what was paid on it.
class TVNSTBCPILTAdjForm : public TVNSWizardForm {
 public:
  static constexpr const char* ClassName = "TVNSTBCPILTAdjForm";

  explicit TVNSTBCPILTAdjForm(QWidget* parent = nullptr);
  ~TVNSTBCPILTAdjForm() override;
  static bool Permits();

  // Finish: the offsetting edits, then the hosted screen reloads on close.
  void accept() override;

  QWidget* tsSelection;
  QWidget* tsConfirmation;
  TQORTestCustomComboBox* cbTaxUnit;
  TQORTestCustomComboBox* cbTaxYear;
  TQORTestCustomComboBox* cbTaxPeriod;
  TQORTestCustomComboBox* cbPILTType;
  QTreeWidget* lvPILTTaxBills;
  QLabel* lbTotalLevyCurrent;
  QLabel* lbTotalTaxPaid;
  QLabel* lbTotalTaxAdjustment;
  QLabel* lbTaxBillCount;

  TVNSTBCPILTAdj* Batch() const { return FBatch.get(); }

 protected:
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;

 private:
  void BuildSelectionPage();
  void BuildConfirmationPage();
  void LoadSelection();
  void FillList();
  void ComputeTotals();

  std::unique_ptr<TVNSTBCPILTAdj> FBatch;
  bool FFilling = false;
};

// "Reset Tax Bill": registered by its class name, without controls.
class TQVTaxBillResetForm : public TQorSecondaryForm {
 public:
  explicit TQVTaxBillResetForm(QWidget* parent = nullptr);
};

#pragma once

#include <memory>
#include <string>

#include "importexport/rules/glexport/gl_export_run.h"
#include "framework/screens/vns_br_edit_forms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TQORTestCurrencyEditv3;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
class TQORCalendarEdit;
class TTestQORComboBox;
class TQorListBoxFilterFrame;

// "General Ledger Export": the receipts of an accounting date range marked
// for a trial that writes GLTrans.CSV and totals the accounts, made final
// when debits and credits balance, unmarked on Cancel.
class TVNSGLExportWizForm : public TVNSBREditWizardForm {
 public:
  explicit TVNSGLExportWizForm(QWidget* parent = nullptr);
  ~TVNSGLExportWizForm() override;

  // Cancel puts the marks back; the wizard closes only when that worked.
  void reject() override;

  TGLExportRun& Run() { return *FRun; }

  QWidget* tabSelection = nullptr;
  QWidget* tabTrial = nullptr;
  QWidget* tabResults = nullptr;
  QLineEdit* edtFolder;
  QPushButton* btnFolder;
  TTestQORComboBox* cbExportType;
  TQORCalendarEdit* edtBeginDate;
  TQORCalendarEdit* edtEndDate;
  QRadioButton* rbNeverExported;
  QRadioButton* rbIncludeExported;
  QWidget* pnlJournal;
  TQORTestCurrencyEditv3* edtFiscalPeriod;
  TQORTestCurrencyEditv3* edtFiscalYear;
  TQORTestCurrencyEditv3* edtJENbr;
  TQORCalendarEdit* edtJEDate;
  TQorListBoxFilterFrame* frmPayMethods;
  QLabel* lblTotalDebits;
  QLabel* lblTotalCredits;
  QLabel* lblBalance;
  QTreeWidget* lvTrial;
  QPushButton* btnReports = nullptr;
  QLineEdit* edtFileName;
  QCheckBox* chkEmail;
  QLineEdit* edtEmail;
  QPushButton* btnOpenExplorer;

 protected:
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;
  // No table is edited: Finish only hands the file to the mail program.
  void StartUpdates() override {}
  void ApplyUpdates() override {}
  void CancelUpdates() override {}
  void BeforeApplyUpdates() override;

 private:
  void BuildSelectionPage();
  void BuildTrialPage();
  void BuildResultsPage();
  void LoadOptions();
  void LoadPaymentMethods();
  int ExportType() const;
  void ExportTypeChanged();
  void TakeRunValues();
  void ValidateSelection();
  bool RunTrial();
  void ShowTrial();
  // "&Reports": the trial list printed, or its template in the report
  // designer when the fiscal period box holds the reserved period.
  void PrintTrial();

  std::unique_ptr<TGLExportRun> FRun;
};

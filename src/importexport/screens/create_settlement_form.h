#pragma once

#include <string>

#include "ground/values/tdatetime.h"
#include "importexport/rules/settlement/settlement_files.h"
#include "framework/screens/child_form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;
class TQORCalendarEdit;
class TQORTestCustomComboBox;
class TSettlementExport;
class TStringList;

// "Create Settlement Files - Export Data": writes the settlement files of one
// tax unit or village and period (or, in name-change mode, the parcel name
// changes of a maintenance range), packs them into the archive the county
// receives and, for a final settlement, records the settlement date once the
// archive is made.
class TQVCreateTaxSettlementForm : public TVNSSecondaryForm {
 public:
  explicit TQVCreateTaxSettlementForm(bool nameChanges = false, QWidget* parent = nullptr);
  ~TQVCreateTaxSettlementForm() override;

  // The export types' captions and keys (either list may be null).
  static void ImportTypes(TStringList* items, TStringList* keys);

  // The archive the last Create made; empty when none.
  const std::string& ResultPath() const { return FResultPath; }
  // The files the chosen type writes, with their folders.
  const TSettlementFiles& Files() const { return FFiles; }

  void FormUpdateUIActionExecute();
  void CreateClick();
  void CancelClick();

  TQORTestCustomComboBox* cbExportType;
  QLabel* lblTaxPeriod;
  TQORTestCustomComboBox* cbTaxPeriod;
  TQORTestCustomComboBox* cbTaxUnit;
  QLabel* lblBeginDate;
  TQORCalendarEdit* edtBeginDate;
  QLabel* lblEndDate;
  TQORCalendarEdit* edtEndDate;
  QWidget* pnlFinalSettlement;
  QCheckBox* chkFinalSettlement;
  TQORCalendarEdit* edtSettlementDate;
  QListWidget* lbFiles;
  QLabel* lblStep;
  QProgressBar* pbSteps;
  QLabel* lblRecord;
  QProgressBar* pbRecords;
  QPushButton* btnCreate;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadLists();
  void SetNameChangeMode();
  std::string ExportKey() const;
  std::string Period() const;
  bool TypeUsesAccountingDates() const;
  void LoadStoredSettlementDate();
  void TypeChanged();
  void ComboExit(TQORTestCustomComboBox* combo);
  void SetRunning(bool running);
  // Configures the run from the boxes.
  void PrepareRun(TSettlementExport& run);
  // The date a final settlement records; 0 for none.
  TDateTime FinalSettlementDate() const;
  // Records it on the control row inside the run's procedure work.
  void StoreSettlementDate(TDateTime date);

  bool FNameChanges;
  std::string FFolder;
  bool FEmailWhenDone = false;
  std::string FDefaultType;
  std::string FDefaultPeriod;
  std::string FDefaultUnit;
  std::string FResultPath;
  TSettlementFiles FFiles;
  TSettlementExport* FRun = nullptr;
};

// Open the dialog modally; true when it closed with OK, path the archive made.
bool ShowCreateSettlementForm(std::string& path);
bool ShowExportNameChangesForm(std::string& path);

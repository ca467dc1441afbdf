#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/screens/child_form.h"
#include "framework/screens/vns_main_form_interfaces.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;
class TQORCalendarEdit;
class TQORPathSelectFrame;
class TQORTestCustomComboBox;
class TModelFrame;
class TStringList;
class TVNSCustomImportBills;
class TVNSCustomImporter;
class TVNSSysEventFrame;
class TVNSZipExtractFrame;
struct TImporterClass;

// "Load Tax Roll Data": loads one period's tax roll of one tax unit or
// village from the delivered files in eight steps: setup, the files, the
// parse's findings, the preview, the configuration's validation and import,
// the trial run and the data import (after a backup of the database).
class TQVLoadCountyTaxRollsForm : public TVNSSecondaryForm, public IVNSMainFormClient {
 public:
  static constexpr const char* ClassName = "TQVLoadCountyTaxRollsForm";

  explicit TQVLoadCountyTaxRollsForm(QWidget* parent = nullptr);
  // The folders are kept for the next load, while the program runs.
  ~TQVLoadCountyTaxRollsForm() override;

  IVNSMainForm* GetVNSMainForm() const override { return FMainForm; }
  void SetVNSMainForm(IVNSMainForm* mainForm) override { FMainForm = mainForm; }

  // The import types offered, captions and keys in order.
  static void ImportTypes(TStringList& captions, TStringList& keys);
  // The registered importer of the key; null when none.
  static const TImporterClass* GetImporterClass(int key);
  // A new importer of the key; "Import format not supported at this time." when none.
  static std::unique_ptr<TVNSCustomImporter> CreateImporter(int key);
  // Passed to the importer: the former system's rolls carry payments.
  void SetAllowPayments(bool allow) { FAllowPayments = allow; }

  int Step() const { return FStep; }
  TVNSCustomImportBills* Importer() const { return FImporter.get(); }

  // Next (+1) or Back (-1): validates the step left and runs the work of
  // the step entered; a failure leaves the wizard where it was.
  void SwitchPage(int direction);
  void FormUpdateUIActionExecute();
  // Leaving the setup page's boxes.
  void cbTaxPeriodToCreateExit();
  void cbTaxunitVillageExit();
  // Another unit or village chosen: the heading and the period check.
  void cbTaxunitVillageChange();
  void cbCloneTaxPeriodExit();
  void btnPrintReceiptsClick();
  void btnPrintListClick();

  // Setup page.
  QLabel* lbHeadingTaxPeriod;
  QLabel* lbHeadingUnit;
  TQORTestCustomComboBox* cbTaxPeriodToCreate;
  TQORCalendarEdit* edtTaxRollDate;
  TQORTestCustomComboBox* cbImportType;
  QLabel* lbTaxunitVillage;
  TQORTestCustomComboBox* cbTaxunitVillage;
  QCheckBox* cbPrefixParcelNumbers;
  QLabel* lbTaxPeriodInfo;
  QWidget* pnlCloning;
  TQORTestCustomComboBox* cbCloneTaxPeriod;
  QCheckBox* cbCloneGeneralInfo;
  QCheckBox* cbCloneLevyDefs;
  TVNSZipExtractFrame* frameZipExtract;
  TQORPathSelectFrame* frameBackupPath;
  // Files page.
  QLabel* lbImporterHeading;
  QTreeWidget* lvFiles;
  QCheckBox* cbParcelMasterFile;
  QCheckBox* cbParcelNamesFile;
  QCheckBox* cbLegalDescriptionFile;
  QCheckBox* cbTaxBills;
  QCheckBox* cbAddNewParcels;
  QLineEdit* edtImportDate;
  QLabel* lbFilesWarning;
  QLabel* lbFilesInstruction;
  // Warnings page.
  TVNSSysEventFrame* frameSysEvent;
  QPushButton* btnPrintReceipts;
  QPushButton* btnPrintList;
  // Preview page.
  QTreeWidget* lvPreview;
  QLabel* lbBillCount;
  QLabel* lbBillTotal;
  // Button bar.
  QStackedWidget* pgcSteps;
  QWidget* tsSetup;
  QWidget* tsFiles;
  QWidget* tsWarnings;
  QWidget* tsPreview;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  // The step under way, "Step 4 of 8".
  QLabel* lbStep;

 private:
  enum TPeriodCheck { Interactive = 1, Final = 2, Quiet = 4 };

  void CreateControls();
  void ConnectControls();
  // The zip location, extract and backup folders of the last load.
  void RecallFolders();
  void RememberFolders() const;
  void LoadTaxUnitCombo(bool force);
  // False when the clerk stops (or the period is refused, with a message
  // when interactive).
  bool CheckTaxPeriodToCreate(int mode);
  bool LeaveStep(int step, int direction);
  void PreparePeriod();
  void CreateImporterOfType();
  void SetInitialImporterOpts();
  void ShowFileList();
  void ParseFiles();
  void ShowResults(const std::string& title);
  bool HasFindings() const;
  void ShowPreview();
  // Runs a step of the importer with its progress window.
  void ImportFiles(bool taxBills, bool isImport);
  void ShowStep();
  void CloseClick();
  // Shows the message, focuses the field and raises a silent stop.
  [[noreturn]] void FieldError(const std::string& message, QWidget* field);
  void Run(const std::function<void()>& action);

  std::string Period() const;
  std::string UnitCode() const;
  bool IsVillagePeriod() const;
  bool PeriodValid() const;
  bool UnitChosen() const;
  int ImportTypeKey() const;
  int ServerYear() const;
  std::string ParcelPrefix() const;

  IVNSMainForm* FMainForm = nullptr;
  // The rows the wizard and its importer read, freed with it: their work
  // never frees those of the screen it was opened over.
  std::unique_ptr<TModelFrame> FModels;
  std::unique_ptr<TVNSCustomImportBills> FImporter;
  int FStep = 0;
  bool FAllowPayments = false;
  bool FCloningPossible = false;
  bool FLastParseHadErrors = false;
  bool FReceiptsPrinted = false;
  bool FReturning = false;
  bool FLoadedVillages = false;
  bool FUnitsLoaded = false;
  bool FBusy = false;
  std::string FCheckedPeriod = "\x01";
  std::string FCheckedUnit;
};

// Opens the wizard for the former system's roll (its type fixed, payments
// allowed), modally over the main window, which backs the database up
// before the import.
void ShowQVDOSConvertForm(IVNSMainForm& mainForm);

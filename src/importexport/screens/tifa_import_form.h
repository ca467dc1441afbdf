#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "importexport/rules/results/specials_import_error_exec.h"
#include "importexport/rules/tifas/tifa_import_layout.h"
#include "framework/screens/page_wizards.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TQORTestCurrencyEditv3;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TQORTestCustomComboBox;
class TStringList;
class TVNSImportTIFAs;
class TVNSReportFilterBusinessRules;
class TVNSZipExtractFrame;

// "TIFA Roll Import": TIFA base values or district multipliers from an
// authority's file. The setup page describes the file (its layout kept as
// named templates), Next runs the trial (parse and validation, cancelled)
// and shows its findings, Finish imports them in one transaction.
class TJXTIFAImportform : public TVNSWizardForm {
 public:
  static constexpr const char* ClassName = "TJXTIFAImportform";

  explicit TJXTIFAImportform(QWidget* parent = nullptr);
  ~TJXTIFAImportform() override;

  // The user may edit tax bills.
  static bool Permits();

  // The setup page as the layout rules see it.
  TTIFAImportLayout Layout() const;
  TVNSImportTIFAs& Importer() const { return *FImporter; }
  const std::vector<TSpecialsFindingRow>& Findings() const { return FFindings; }
  // The parse of the last trial found errors: Finish stays disabled.
  bool ParseFailed() const { return FParseFailed; }

  // Screen rules and handlers, public for the tests as the clerk's actions.
  void UpdateSetup();
  void ChangeFileType();
  void ChangeCodeType();
  void ComboExit(TQORTestCustomComboBox* combo);
  void ChooseTemplate();
  void SaveTemplate();
  void DeleteTemplate();
  void PrintReport();

  // Import Setup.
  QWidget* tsImportSetup;
  TVNSZipExtractFrame* frameZipExtract;
  QGroupBox* grpTemplate;
  TQORTestCustomComboBox* cbTemplate;
  QPushButton* btnSaveTemplate;
  QPushButton* btnDeleteTemplate;
  TQORTestCustomComboBox* cbImportCodeType;
  QWidget* pnlLayout;  // what a template keeps
  TQORTestCustomComboBox* cbFileType;
  QGroupBox* grpPositions;
  QLabel* lblStart;
  QLabel* lblLength;
  TQORTestCurrencyEditv3* edtParcelStart;
  TQORTestCurrencyEditv3* edtParcelLength;
  QLineEdit* edtParcelLetter;
  QLabel* lblAmount;
  TQORTestCurrencyEditv3* edtAmountStart;
  TQORTestCurrencyEditv3* edtAmountLength;
  QLineEdit* edtAmountLetter;
  QGroupBox* grpCodeSource;
  QRadioButton* rbSetCodeForAll;
  TQORTestCustomComboBox* cbCode;
  QRadioButton* rbCodeFromRecord;
  QLabel* lblCode;
  TQORTestCurrencyEditv3* edtCodeStart;
  TQORTestCurrencyEditv3* edtCodeLength;
  QLineEdit* edtCodeLetter;
  QCheckBox* ckDeleteMissing;
  TQORTestCustomComboBox* cbTaxUnit;
  // Preview.
  QWidget* tsPreview;
  QLabel* lblFindings;
  QTreeWidget* lvFindings;
  QPushButton* btnPrintReport;

 protected:
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;
  void accept() override;
  void done(int result) override;

 private:
  void BuildSetupPage();
  void BuildPositions(QWidget* parent);
  void BuildCodeSource(QWidget* parent);
  void BuildPreviewPage();
  void ConnectControls();
  void LoadCodes();
  void LoadTaxUnits();
  void LoadTemplates();
  void EmptyForm();
  void ShowFileTypeDefaults();
  bool CheckNext();
  void ValidateSpecialLevies();
  void ShowFindings();
  void ImportSpecialLevies();
  void SaveTemplateLines(const std::string& name);
  bool District() const;
  std::string TemplateName() const;
  void Run(const std::function<void()>& action);

  std::unique_ptr<TVNSImportTIFAs> FImporter;
  std::unique_ptr<TVNSReportFilterBusinessRules> FTemplates;
  std::vector<std::string> FTemplateNames;
  std::vector<TSpecialsFindingRow> FFindings;
  bool FParseFailed = true;
  bool FBusy = false;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/screens/page_wizards.h"

class QLabel;
class TAsciiExporter;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TTestQORComboBox;

// "Export Tax Rolls": the tax roll of a period for the chosen tax units (or
// villages) written for collection agents and banks, packed or in a folder
// per unit; the results listed, printable, and handed to the mail program.
class TJXExportTaxRollsForm : public TVNSWizardForm {
 public:
  explicit TJXExportTaxRollsForm(QWidget* parent = nullptr);

  // The periods' units moved between the lists.
  void MoveSelected(QListWidget* from, QListWidget* to);
  void MoveAll(QListWidget* from, QListWidget* to);
  void LoadUnitLists();

  QWidget* tabSetup = nullptr;
  QWidget* tabResults = nullptr;
  QWidget* pnlFolder;
  QLineEdit* edtFolder;
  QPushButton* btnBrowse;
  QRadioButton* rbZip;
  QRadioButton* rbFolders;
  QWidget* pnlProgress;
  QProgressBar* pbFiles;
  QLabel* lblFiles;
  QProgressBar* pbRecords;
  QLabel* lblRecords;
  QProgressBar* pbUnits;
  QLabel* lblUnits;
  TTestQORComboBox* cbExportType;
  TTestQORComboBox* cbTaxPeriod;
  QLabel* lblExclude;
  QLabel* lblInclude;
  QListWidget* lbExclude;
  QListWidget* lbInclude;
  QPushButton* btnInclude;
  QPushButton* btnExclude;
  QPushButton* btnIncludeAll;
  QPushButton* btnExcludeAll;
  QPlainTextEdit* memResults;
  QPushButton* btnPrintResults = nullptr;
  QPushButton* btnGoToFiles;

 protected:
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;
  void done(int result) override;

 private:
  void BuildSetupPage();
  void BuildResultsPage();
  void LoadOptions();
  std::string Folder() const;
  std::string Period() const;
  void ValidateFolder();
  void RunExport();
  std::vector<std::string> IncludedCodes() const;
  // The export steps by key; the lines for the results list.
  std::vector<std::string> RunElectronicExport(const std::string& key);
  std::vector<std::string> RunUnitExport(const std::string& key);
  void PrepareExporter(TAsciiExporter& exporter);
  void ShowStep(QProgressBar* bar, QLabel* label, int64_t done, int64_t total);
  void SetRunning(bool running);
  void MailResults();

  bool FExported = false;
};

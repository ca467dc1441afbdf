#pragma once

#include <functional>
#include <memory>

#include "framework/screens/page_wizards.h"
#include "taxperiods/rules/tax_bill_flags.h"

class IParcelKeyLists;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TQORTestCustomComboBox;

// A parcel list loaded from a file for a flag batch: the print-by-file
// dialog's key lists, the list's ID and erasing its rows.
class ITaxBillFlagParcelList {
 public:
  virtual ~ITaxBillFlagParcelList() = default;
  virtual IParcelKeyLists& KeyLists() = 0;
  // -1 before a list was stored.
  virtual int ListID() const = 0;
  virtual void Erase() = 0;
};

// The maker of parcel lists, installed by the program.
using TTaxBillFlagParcelListFactory = std::function<std::unique_ptr<ITaxBillFlagParcelList>()>;
void SetTaxBillFlagParcelListFactory(TTaxBillFlagParcelListFactory factory);

// "Manage JX Tax Bill Flags": a unit and a period or year, a preview of the
// bills with their prior-year delinquency flag, and Update setting the flag
// on the bills that require it, from the delinquent-tax records or from a
// parcel list loaded from a file.
class TJXTaxBillEditFlagsForm : public TVNSWizardForm {
 public:
  static constexpr const char* ClassName = "TJXTaxBillEditFlagsForm";

  explicit TJXTaxBillEditFlagsForm(QWidget* parent = nullptr);
  ~TJXTaxBillEditFlagsForm() override;
  static bool Permits();

  // Reads the preview of the current choices into the list.
  void DisplaySelectionList();
  // "Load from File" checked: a new list through the print-by-file dialog.
  void LoadListFromFile();
  // "...": the dialog again on the current list.
  void btnLoadFileClick();

  QWidget* tsSelection;
  QWidget* tsPreview;
  QWidget* tsResults;
  TQORTestCustomComboBox* cbFlagType;
  TQORTestCustomComboBox* cbTaxUnit;
  TQORTestCustomComboBox* cbTaxYear;
  TQORTestCustomComboBox* cbTaxPeriod;
  QLabel* lbListTitle;
  QTreeWidget* lvTaxBillsSelected;
  QRadioButton* rbFlaggedY;
  QRadioButton* rbFlaggedN;
  QRadioButton* rbAnyFlag;
  QRadioButton* rbRequiringUpdate;
  QCheckBox* ckWGRecords;
  QCheckBox* ckLoadFromFile;
  QPushButton* btnLoadFile;
  QLabel* lbBatchID;
  QLabel* lbUpdating;
  QLabel* lbTaxBillsYCount;
  QLabel* lbResultsSetTitle;
  QTreeWidget* lvResults;

  TJXTaxBillEDitFlags* Batch() const { return FBatch.get(); }

 protected:
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;
  void done(int result) override;

 private:
  void BuildSelectionPage();
  void BuildPreviewPage();
  void BuildResultsPage();
  void LoadSelection();
  std::string FlagState() const;
  // Erases the loaded list's rows.
  void EraseList();
  // Asks the dialog for the list's file; true on OK.
  bool AskForFile();

  std::unique_ptr<TJXTaxBillEDitFlags> FBatch;
  std::unique_ptr<ITaxBillFlagParcelList> FList;
  std::string FFileName;
  int FBeginning = 1;
  int FLength = 18;
};

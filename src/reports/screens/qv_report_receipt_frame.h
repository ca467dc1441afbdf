#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reports/rules/criteria/receipt_filter_criteria.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class TQORCalendarEdit;
class TQORMaskEdit;
class TQORTestCustomComboBox;
class TTblSyTempDataBusinessRules;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// The "&General" page's receipt choices of the receipt reports dialog:
// dates, kinds, status, user, subtotals, parcel lists and one range of
// receipt numbers, parcels or names.
class TQVReportReceiptFrame : public TQORFrame {
 public:
  explicit TQVReportReceiptFrame(QWidget* parent = nullptr);

  // Set by the dialog before the initial states.
  bool IncludeAllTypes = true;
  bool SplitRegOther = false;
  void SetKeyList(TTblSyTempDataBusinessRules* keyList) { FKeyList = keyList; }
  void SetShowSubTotals(bool value);
  void SetShowParcelLists(bool value);
  // Leaving the name category with a text that is none of its items: it
  // quietly takes "Owner"; with RefuseUnknownNameCategory (both dialogs) the
  // combo takes DefaultNameCategory, keeps the focus and says why. A blank
  // text stays blank then.
  bool RefuseUnknownNameCategory = false;
  std::string DefaultNameCategory = "Owner";
  // The dialog's period text and whether its box shows.
  void SetTaxPeriod(const std::string& text, bool boxVisible);
  bool RestoringFilter = false;

  void SetInitialStates();
  // The frame's values; the key lists of unticked boxes are erased.
  TReceiptFilterValues Values();
  void GetSpecificControlsValues(TStringList& lines);
  void SetSpecificControlsValues(const TStringList& lines);
  // Packs both receipt numbers as leaving their boxes does.
  void RunOnExitevents();
  // Enables the controls for the chosen radio buttons and the period.
  void EnableControls();
  // Loads a saved filter's parcel list and ticks its box when it has keys.
  void ApplyFilter(int32_t filterID);
  void SaveFilter(int32_t filterID);

  TTestQorRadioButtonv3* rbAccntDate;
  TTestQorRadioButtonv3* rbPayoffDate;
  TQORCalendarEdit* edtBeginAcntDate;
  TQORCalendarEdit* edtEndAcntDate;
  TQORCalendarEdit* edtBeginPayoffDate;
  TQORCalendarEdit* edtEndPayoffDate;
  TTestQorCheckBoxv3* ckbRegular;
  TTestQorCheckBoxv3* ckbBOR;
  TTestQorCheckBoxv3* ckbSplit;
  TTestQorCheckBoxv3* ckbOther;
  TTestQorRadioButtonv3* rbPartialPay;
  TTestQorRadioButtonv3* rbPaidInFull;
  TTestQorRadioButtonv3* rbBoth;
  QLineEdit* edtUser1;
  QGroupBox* grpSubTotals;
  TTestQorRadioButtonv3* rbSubTotalYes;
  TTestQorRadioButtonv3* rbSubTotalNo;
  TTestQorRadioButtonv3* rbSubTotalOnly;
  TTestQorCheckBoxv3* ckbPickList;
  QPushButton* btnSelectList;
  TTestQorCheckBoxv3* ckbEditList;
  QPushButton* btnUpdateLocation;
  TTestQorRadioButtonv3* rbReceiptNbr;
  QLineEdit* edtBeginReceiptNbr;
  QLineEdit* edtEndReceiptNbr;
  TTestQorRadioButtonv3* rbParcelNbr;
  TQORMaskEdit* edtBeginParcelNbr;
  TQORMaskEdit* edtEndParcelNbr;
  TTestQorRadioButtonv3* rbOwners;
  TQORTestCustomComboBox* cbNameCat;
  QLineEdit* edtBeginOwnerName;
  QLineEdit* edtEndOwnerName;
  TTestQorCheckBoxv3* ckbWGEdit;

 private:
  void NameCategoryExit();
  bool Active() const;
  void btnSelectListClick();
  void btnUpdateLocationClick();
  // Entering an empty end box copies the begin box into it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ClearRanges(bool receipts, bool parcels, bool names);

  TTblSyTempDataBusinessRules* FKeyList = nullptr;
  std::string FFileName;
  int FFileBegPos = 1;
  int FFileEndPos = 18;
  bool FStartEmpty = true;
  std::string FTaxPeriod;
  bool FPeriodBoxVisible = true;
  QGroupBox* FParcelLists = nullptr;
};

#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/mailing_label_criteria.h"

class QLabel;
class QLineEdit;
class QItemSelection;
class QListWidget;
class TQorPanel;
class TTestQorCheckBoxv3;

// The "Name Category" page of the label and name reports: which names of a
// parcel or bill print (always, or only when different from the owner),
// where the first label goes on the sheet, and whether repeated or blank
// addresses print. The host sets the settings before showing it.
class TQVReportMailingLabelFrame : public TQORFrame {
 public:
  explicit TQVReportMailingLabelFrame(QWidget* parent = nullptr);

  void SetHideRowColumnPos(bool value);
  void SetShowSkipDupAddresses(bool value);
  void SetShowSkipBlankAddr(bool value);
  void SetHideIfList(bool value);
  void SetCategoryList(const std::string& value);

  void SetInitialStates();
  void EnableControls();
  void LoadListBox();
  // False, after the message, when no category is chosen.
  bool Validate();
  void GetSpecificControlsValues(TStringList& lines);
  // A saved filter does not restore this page.
  void SetSpecificControlsValues(const TStringList& /*lines*/) {}
  TMailingLabelState State() const;

  void edtRowNbrExit();
  void edtColumnNbrExit();
  void lbCategoryClick();
  void lbCatDiffClick();

  int LabelRows = 0;
  int LabelColumns = 0;
  std::string TaxPeriodText;
  bool ListsAlwaysEnabled = true;
  bool SingleSelect = false;
  std::string IfDiffCaption;
  bool PreselectTBill = false;
  bool SkipDupDefaultOff = false;
  int TBillIndex = -1;

  bool HideRowColumnPos() const { return FHideRowColumnPos; }
  bool ShowSkipDupAddresses() const { return FShowSkipDupAddresses; }
  bool ShowSkipBlankAddr() const { return FShowSkipBlankAddr; }
  bool HideIfList() const { return FHideIfList; }
  const std::string& CategoryList() const { return FCategoryList; }

  TQorPanel* pnlPropType;
  QLabel* Label5;
  QLabel* Label6;
  QListWidget* lbCategory;
  QListWidget* lbCatDiff;
  TQorPanel* Panel2;
  TTestQorCheckBoxv3* ckbSkipDup;
  TTestQorCheckBoxv3* ckbPrintBlankADDR;
  TQorPanel* Panel3;
  QLineEdit* edtRowNbr;
  QLineEdit* edtColumnNbr;
  // The category codes, parallel to the two lists.
  TStringList shcategory;
  TStringList shCatDiff;

 private:
  // Checks the edit against 1 and the bound; on a message the edit keeps the focus.
  void CheckPositionExit(QLineEdit* edit, int bound, const std::string& what);
  // The clicked list's selected item deselects its twin in the other list.
  static void ExcludeFrom(QListWidget* clicked, QListWidget* other);
  // The items just selected in the list deselect their twins in the other.
  static void ExcludeTwins(QListWidget* list, const QItemSelection& selected, QListWidget* other);
  void UpdatePanel2();

  bool FHideRowColumnPos = false;
  bool FShowSkipDupAddresses = true;
  bool FShowSkipBlankAddr = true;
  bool FHideIfList = false;
  std::string FCategoryList;
};

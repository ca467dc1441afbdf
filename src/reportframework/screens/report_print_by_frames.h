#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/print_by_criteria.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TParcelSearchCriteria;
class TQORMaskEdit;
class TQORTestCustomComboBox;
class TQorListBoxFilterTopFrame;
class TQorPanel;
class TTblSyTempDataBusinessRules;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// The "Print By" page of the report filter dialogs: a range of parcel
// numbers, owner or tax-bill names or property addresses; an explicit
// parcel list (typed into the pick list or read from a file, kept as key
// lists of the report run); tax units, villages and districts. The host
// gathers its lines, restores them and hands its values to the report's
// search criteria. The two frames differ in the settings they offer.
class TReportPrintByFrameBase : public TQORFrame {
 public:
  ~TReportPrintByFrameBase() override;

  // The report run's key lists (not owned); without them the parcel-list
  // controls are disabled and no key-list line or condition is written.
  void SetTempData(TTblSyTempDataBusinessRules* tempData);
  TTblSyTempDataBusinessRules* TempData() const { return FTempData; }

  virtual void SetInitialStates();
  virtual void GetSpecificControlsValues(TStringList& lines);
  virtual void SetSpecificControlsValues(const TStringList& lines);
  void AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria);
  // The district list, and with full the tax units and villages too.
  virtual void LoadListBoxes(bool full);
  // The range mode applied to the controls.
  void UpdateUI();
  // Names and street names 40 characters, street numbers 8, directions 2.
  void SetMaxLengths();
  virtual void EnableControls() {}
  // A saved filter was deleted: the parcel list goes and the next pick list starts empty.
  void Delete();
  // The saved filter's parcels become the pick list.
  void ApplyFilter(int32_t filterID);
  void SaveFilter(int32_t filterID);
  // The page as its lines and conditions see it.
  virtual TPrintByState State() const;
  std::string GetNameRangeCatCode() const;

  void btnSelectListClick();
  void ckbPickListClick();
  void btnUpdateLocationClick();
  void ckbEditListClick();
  void rbDistrictsClick();
  // A name category that is no item of the list: the default item is put
  // back and "This is not a valid record. ..." raised.
  void cbNameCatExit();

  bool RestoringFilter = false;
  bool ClearPickList = true;
  std::string PrintFileName;
  int PrintFileBegPos = 1;
  int PrintFileEndPos = 18;
  // The parcels of a pick list restored from a saved filter.
  TStringList shParcelList;
  // The district keys, parallel to lbDistricts.
  TStringList DistrictKeys;

  TTestQorRadioButtonv3* rbParcels;
  TTestQorRadioButtonv3* rbOwners;
  TTestQorRadioButtonv3* rbPropAddr;
  TQORMaskEdit* edtBeginParcelNbr;
  TQORMaskEdit* edtEndParcelNbr;
  TQORTestCustomComboBox* cbNameCat;
  QLineEdit* edtBeginOwnerName;
  QLineEdit* edtEndOwnerName;
  QLineEdit* edtBeginPropStreetNbr;
  TQORTestCustomComboBox* cbBeginPropDirection;
  QLineEdit* edtBeginPropStreetName;
  QLineEdit* edtEndPropStreetNbr;
  TQORTestCustomComboBox* cbEndPropDirection;
  QLineEdit* edtEndPropStreetName;
  TQorPanel* pnlProcess;
  TTestQorCheckBoxv3* ckbPickList;
  QPushButton* btnSelectList;
  TTestQorCheckBoxv3* ckbEditList;
  QPushButton* btnUpdateLocation;
  TQorListBoxFilterTopFrame* frameTaxUnits;
  TQorListBoxFilterTopFrame* frameVillages;
  TTestQorRadioButtonv3* rbAnySelDistricts;
  TTestQorRadioButtonv3* rbAllSelDistricts;
  TTestQorRadioButtonv3* rbAllDistricts;
  QListWidget* lbDistricts;

 protected:
  // twin: the tax-system reports' frame.
  TReportPrintByFrameBase(bool twin, QWidget* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;
  // The name category a new page starts at: 0 owner, 1 tax-bill name.
  virtual int DefaultNameCategory() const { return 0; }
  // Adds the tax-system frame's multipliers under the districts.
  QWidget* DistrictsPanel() const { return FDistrictsPanel; }

 private:
  // Checks a parcel-list box by code, without its handler.
  void CheckDisarmed(TTestQorCheckBoxv3* box, bool checked);
  // Copies the begin field into an empty end field and selects it.
  void EndFieldEnter(QWidget* endField);
  void SetEditable(QWidget* control, bool editable, bool empty);

  bool FTwin;
  TTblSyTempDataBusinessRules* FTempData = nullptr;
  QWidget* FDistrictsPanel;
};

// The Print By page of the tax, parcel and denial report dialogs.
class TQVReportPrintByFrame : public TReportPrintByFrameBase {
 public:
  explicit TQVReportPrintByFrame(QWidget* parent = nullptr);

  void SetInitialStates() override;
  void LoadListBoxes(bool full) override;
  TPrintByState State() const override;
  // Locks the tax units to DefaultTaxUnits when it is set.
  void EnableControls() override;

  // " and ..." conditions of the page and the criteria lines; columnPrefix
  // qualifies the columns, parcelPrefix (else columnPrefix) the parcel number.
  std::string GetSQL(const TStringList& criteria, const std::string& columnPrefix, const std::string& parcelPrefix);
  // One readable line per restriction.
  std::string EnglishSQL(const TStringList& criteria);
  // One selected unit alone, else the quoted list.
  std::string GetTaxUnitsToFilter() const;

  void SetAllowMultiSelectTaxUnit(bool value);
  void SetAllowMultiSelectVillage(bool value);
  bool HideParcelLists() const { return FHideParcelLists; }
  void SetHideParcelLists(bool value);
  void SetLoadViewCodesUnion(bool value);
  // NAME=VALUE lines of the host; their parcel bounds start the page.
  void SetDefaultFilterValues(const TStringList& lines);
  void CheckIfTaxUnitSelected();
  void EnableTaxUnitListBox(bool enabled);
  // The tax-unit list's selection changed: tells the host.
  void OnTaxUnitSelected();

  bool UnquotedLists = false;
  bool TBillNameDefault = false;
  std::string DefaultTaxUnits;
  bool SubParcelSearch = false;
  bool AllowMultiSelectTaxUnit = true;
  bool AllowMultiSelectVillage = true;
  std::function<void()> OnTaxUnitClick;

 protected:
  int DefaultNameCategory() const override { return TBillNameDefault ? 1 : 0; }

 private:
  bool FLoadViewCodesUnion = false;
  bool FHideParcelLists = false;
  TStringList FDefaultValues;
};

// The Print By page of the tax-system reports dialog: bare lists and a
// multiplier range.
class TVNSReportPrintByFrame : public TReportPrintByFrameBase {
 public:
  explicit TVNSReportPrintByFrame(QWidget* parent = nullptr);

  void SetSpecificControlsValues(const TStringList& lines) override;
  TPrintByState State() const override;
  // The text without blanks; an invalid range raises
  // "<text> is not a valid multiplier range." with the focus kept.
  void edtMultipliersExit();

  QLabel* Label1;
  QLineEdit* edtMultipliers;
};

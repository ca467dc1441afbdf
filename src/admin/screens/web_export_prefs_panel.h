#pragma once

#include "admin/screens/sys_option_panel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQORCalendarEdit;
class TQorComboEdit;
class TQORTestCurrencyEditv3;

// "Web Export": what the public web site's export writes, from when, its
// schedule of full exports and settlement dates, the tax periods, exclusions
// and destination. "&Test" stores the page and runs the export once without
// storing the run's moved-on configuration. A destination folder that does
// not exist is made before the page is stored.
class TJXWebExportConfigPanelForm : public TQVSysOptionPanelForm {
 public:
  TJXWebExportConfigPanelForm();

  // Right QV_Setup or "sy_admin_auth".
  static bool Permits();

  // Stores the page, runs the export from the stored options, loads again.
  void TestClick();
  // The stored options into the page, with the enabling rules applied.
  void LoadValues();

  QCheckBox* ckbParcels;
  QCheckBox* ckbLegals;
  QCheckBox* ckbTaxes;
  QCheckBox* ckbTaxDetail;
  TQORCalendarEdit* edtExpSince;
  QLabel* lblLastMaint;
  QRadioButton* rbFullOn;
  QRadioButton* rbFullAlways;
  TQORCalendarEdit* edtNextFull1;
  TQORCalendarEdit* edtNextFull2;
  QLabel* lblLastFull;
  TQORCalendarEdit* edtSettleDate1;
  TQORCalendarEdit* edtSettleDate2;
  QLabel* lblLastSettle;
  TQORTestCurrencyEditv3* edtTaxSinceYear;
  QLabel* lblLastTaxPeriod;
  QCheckBox* ckbSummer;
  QCheckBox* ckbWinter;
  QCheckBox* ckbV;
  TQorComboEdit* edtDestinationPath;
  QLineEdit* edtExcludeUnits;
  QLineEdit* edtExcludeClasses;
  QLineEdit* edtExcludeDistricts;
  QLineEdit* edtSaleRecordings;
  TQORTestCurrencyEditv3* edtValueYear;
  QCheckBox* ckbPreDist;
  TQORTestCurrencyEditv3* edtPreDistIndex;
  QCheckBox* ckbIFTDist;
  TQORTestCurrencyEditv3* edtIFTDistIndex;
  QCheckBox* ckbTIFADist;
  TQORTestCurrencyEditv3* edtTIFADistIndex;
  QPushButton* btnTest;

 protected:
  bool ValidateUpdates() override;
  void LoadOptions() override { LoadValues(); }
  void StoreOptions() override;

 private:
  void UpdateEnabling();
  void ConnectDistrict(QCheckBox* check, TQORTestCurrencyEditv3* index);
};

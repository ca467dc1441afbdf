#pragma once

#include <string>

#include "ui/controls/vns_combo_configure.h"
#include "framework/screens/child_form.h"
#include "reports/rules/criteria/renzone_criteria.h"

class QListWidget;
class QPushButton;
class TStringList;
class TTestQorCheckBoxv3;

// The renaissance zone codes: the levy exemption codes of method "RENZN".
class TVNSComboRenZoneMlistConfigure : public TVNSComboConfigure {
 public:
  using TVNSComboConfigure::Configure;
  void Configure(QListWidget& listBox);
  // Every zone code, in code order, into the list (cleared first).
  static void LoadAllLevyXs(TStringList& target);
};

// The program's one instance.
TVNSComboRenZoneMlistConfigure& ComboRenZoneMlistConfigure();

// "RenZones to Print": which zones, and whether the exemptions active or
// inactive in the tax year are wanted; no zone selected means all of them.
class TVNSSelectRenzoneForm : public TVNSSecondaryForm {
 public:
  explicit TVNSSelectRenzoneForm(QWidget* parent = nullptr);

  // The check boxes name the year when its text is not blank.
  void LoadData(const std::string& taxYear);
  void SaveFilterInformation(renzone::TZoneChoice& choice) const;
  void ckbAllClick();
  void lbItemsClick();

  TTestQorCheckBoxv3* ckbActive;
  TTestQorCheckBoxv3* ckbInactive;
  TTestQorCheckBoxv3* ckbAll;
  QListWidget* lbItems;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void FormStartupActionExecute() override;
};

// Shows the dialog for the year; the choice is written whether OK or Cancel
// closed it. Answers whether OK did.
bool ShowRenZoneForm(const std::string& taxYear, renzone::TZoneChoice& choice);

/*
 * Builds the denial-bill options page and brackets a save in one procedure work. BRStartUpdates
 * opens the work in FWork, then BRApplyUpdates applies it or BRCancelUpdates drops it unapplied;
 * both leave FWork empty for the next save. The rules object from CreateBusinessRules handles the
 * option values, so no code here reads or writes the fields.
 */
#include "admin/screens/denial_prefs_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "admin/rules/denial_options.h"
#include "admin/screens/panel_helpers.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/security/permits.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/screen_lock.h"

namespace {

const TFormClassRegistration DenialsPanelRegistration =
    PanelRegistration<TJXSysPrefsDenialsPanelForm>("TJXSysPrefsDenialsPanelForm");

// One flag sets both the dollar sign and the commas, so an amount built with true shows as
// $1,500.00 and the rate, built with false, as a bare 1.50.
TQORTestCurrencyEditv3* NewAmountEdit(QWidget* parent, const char* name, bool dollarSign) {
  auto* edit = new TQORTestCurrencyEditv3(parent);
  edit->setObjectName(name);
  edit->SetDecimalPlaces(2);
  edit->SetShowDollarSign(dollarSign);
  edit->SetShowCommas(dollarSign);
  edit->setMaximumWidth(140);
  return edit;
}

}  // namespace

TJXSysPrefsDenialsPanelForm::TJXSysPrefsDenialsPanelForm() {
  setObjectName("TJXSysPrefsDenialsPanelForm");
  auto* group = new QGroupBox("Default:", this);
  edtMinAdmin = NewAmountEdit(group, "edtMinAdmin", true);
  edtAdminFeeRate = NewAmountEdit(group, "edtAdminFeeRate", false);
  cbDeniedCollectionAuth = new QComboBox(group);
  cbDeniedCollectionAuth->setObjectName("cbDeniedCollectionAuth");
  cbDeniedCollectionAuth->setEnabled(false);
  cbDeniedCollectionAuth->setMinimumWidth(140);
  auto* form = new QFormLayout(group);
  form->addRow("&Min Admin Fee:", edtMinAdmin);
  form->addRow("Admin &Fee %:", edtAdminFeeRate);
  form->addRow("Collection Authority:", cbDeniedCollectionAuth);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewPanelCaption(this, "Denial Bill Options"));
  layout->addWidget(group);
  layout->addStretch(1);
}

// Defined here because the header only declares TProcedureWork, and unique_ptr needs the full type
// to delete it.
TJXSysPrefsDenialsPanelForm::~TJXSysPrefsDenialsPanelForm() = default;

bool TJXSysPrefsDenialsPanelForm::Permits() {
  return Permits_Setup();
}

std::unique_ptr<TQORBusinessRules> TJXSysPrefsDenialsPanelForm::CreateBusinessRules() {
  return std::make_unique<TJXSysOptionsDenialsBusinessRules>([] { ScreenLock().ForceUnlock(); });
}

void TJXSysPrefsDenialsPanelForm::BRStartUpdates() {
  FWork = std::make_unique<TProcedureWork>(*Storage());
}

// Needs the work opened by BRStartUpdates. The options cache is told of the change after the work
// is applied; told earlier, it could pick up the old values again.
void TJXSysPrefsDenialsPanelForm::BRApplyUpdates() {
  FWork->Apply();
  FWork.reset();
  gCachedSysOptionsTable.SysOptionsTableChanged();
  QApplication::processEvents();
}

void TJXSysPrefsDenialsPanelForm::BRCancelUpdates() {
  FWork.reset();
}

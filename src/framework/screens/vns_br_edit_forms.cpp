/*
 * Extends the edit dialog's and the wizard's start, apply and cancel steps to the storage's unit
 * of work. The base step runs first each time, so if it throws, the storage step is not reached.
 * The wizard also maps controls of newly shown pages and publishes pending changes on its UI
 * update.
 */
#include "framework/screens/vns_br_edit_forms.h"

#include <QStackedWidget>

#include "framework/rules/business_rules.h"
#include "framework/rules/ui_publisher.h"
#include "framework/screens/ui_binder.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

void TVNSBREditForm::StartUpdates() {
  TQORBREditForm::StartUpdates();
  Storage()->StartUpdates();
}

void TVNSBREditForm::ApplyUpdates() {
  TQORBREditForm::ApplyUpdates();
  Storage()->ApplyUpdates();
}

void TVNSBREditForm::CancelUpdates() {
  TQORBREditForm::CancelUpdates();
  Storage()->CancelUpdates();
}

void TVNSBREditWizardForm::StartUpdates() {
  TQORBREditWizardForm::StartUpdates();
  Storage()->StartUpdates();
}

void TVNSBREditWizardForm::ApplyUpdates() {
  TQORBREditWizardForm::ApplyUpdates();
  Storage()->ApplyUpdates();
}

void TVNSBREditWizardForm::CancelUpdates() {
  TQORBREditWizardForm::CancelUpdates();
  Storage()->CancelUpdates();
}

void TVNSBREditWizardForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  // The base switches the page first, so that the mapping below runs with the new page in place.
  TQORBREditWizardForm::SwitchPage(fromSheet, toSheet);
  // Controls of a page shown for the first time bind and fill at the next update.
  if (TQORUIBinder* binder = ExistingUIBinder()) binder->BuildControlMapAndNotify(this);
}

void TVNSBREditWizardForm::FormUpdateUI() {
  TQORBREditWizardForm::FormUpdateUI();
  // Publishes the names that SwitchPage queued through the binder, which is when new controls get
  // their values. Without rules there is nothing to publish.
  if (TQORCustomBindableBusinessRules* rules = GetBusinessRules()) rules->GetPublisher().UpdateUI();
}

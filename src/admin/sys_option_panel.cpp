/*
 * Loads an option panel once and saves its options together: ApplyUpdates runs the panel's
 * StoreOptions inside one procedure work, then tells the cached options table of the change.
 */
#include "admin/sys_option_panel.h"

#include "foundation/security/permits.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "storage/work_guards.h"
#include "taxrules/sysoptions/sys_options_table.h"

void StoreSysOptionsInOneWork(const std::function<void()>& store) {
  {
    TProcedureWork work(*Storage());
    store();
    work.Apply();
  }
  // Runs after the work's scope has closed, and not at all if store throws.
  gCachedSysOptionsTable.SysOptionsTableChanged();
}

TQVSysOptionPanelForm::TQVSysOptionPanelForm() {
  FOptions.OwnTransaction = false;
}

bool TQVSysOptionPanelForm::Permits() {
  return Permits_Setup();
}

void TQVSysOptionPanelForm::SetupAsPreferenceForm() {
  if (FLoaded) return;
  FLoaded = true;
  LoadOptions();
}

void TQVSysOptionPanelForm::ApplyUpdates() {
  // A panel that was never loaded holds only its initial control values, which must not overwrite
  // the options.
  if (FLoaded) StoreSysOptionsInOneWork([this] { StoreOptions(); });
}

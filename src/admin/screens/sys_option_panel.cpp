/*
 * One flag guards loading and storing: the options are read at the first set-up only, and a page
 * never set up writes nothing at Apply.
 */
#include "admin/screens/sys_option_panel.h"

#include "foundation/services/security/permits.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

void StoreSysOptionsInOneWork(const std::function<void()>& store) {
  {
    TProcedureWork work(*Storage());
    store();
    work.Apply();
  }
  // An error from store leaves by exception, so the cache is marked only after the work was
  // applied.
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
  if (FLoaded) StoreSysOptionsInOneWork([this] { StoreOptions(); });
}

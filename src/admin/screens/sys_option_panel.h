#pragma once

#include <functional>

#include "framework/screens/category_detail_form.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

// Runs store, whose accessor writes without a transaction of its own, in one
// procedure work: committed once, or cancelled whole and the error raised
// again. Then marks the options cache changed.
void StoreSysOptionsInOneWork(const std::function<void()>& store);

// Base of the pages that edit system options. The page's accessor writes
// without a transaction of its own: Apply stores every option of the page in
// one procedure work, committed once or cancelled whole, then marks the
// options cache changed. The options load when the page is set up, never in
// its constructor (the dialog makes pages before it asks Permits).
class TQVSysOptionPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQVSysOptionPanelForm();

  // Right QV_Setup.
  static bool Permits();

  void SetupAsPreferenceForm() final;
  void ApplyUpdates() final;

 protected:
  // Shows the stored options.
  virtual void LoadOptions() = 0;
  // Writes the page's options through Options(), in the page's order.
  virtual void StoreOptions() = 0;
  TSysOption& Options() { return FOptions; }

 private:
  TSysOption FOptions;
  bool FLoaded = false;
};

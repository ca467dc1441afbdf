#pragma once

#include <memory>

#include "framework/screens/binder_forwarding.h"
#include "framework/screens/category_detail_form.h"

class TQORBindingManager;
class TQORBusinessRules;

// A page bound to a rules object over a small model: the binder maps the
// page's controls to the model's properties by control name; validation and
// saving run through the rules. The rules are made when the page is first
// set up (never in the constructor: the dialog makes pages before it asks
// Permits); each later set-up keeps the controls' edits and shows them as the
// rules hold them.
class TQorCategoryDetailPanelUIForm : public TQorCategoryDetailPanelForm, public TQORBinderForwarding {
 public:
  TQorCategoryDetailPanelUIForm();
  ~TQorCategoryDetailPanelUIForm() override;

  void SetupAsPreferenceForm() override;
  // The controls into the rules, then the rules' checks: a message naming a
  // control goes to it (and it takes the focus), any other to a message box.
  bool ValidateUpdates() override;
  // The controls into the rules; BRStartUpdates, the rules' save and
  // BRApplyUpdates, with BRCancelUpdates when one of them fails. On any error
  // the controls show the rules' values again and the error passes on.
  void ApplyUpdates() override;

 protected:
  virtual std::unique_ptr<TQORBusinessRules> CreateBusinessRules() = 0;
  virtual void BRStartUpdates() {}
  virtual void BRApplyUpdates() {}
  virtual void BRCancelUpdates() {}
  TQORBusinessRules* BusinessRules() const { return FRules.get(); }

 private:
  std::unique_ptr<TQORBusinessRules> FRules;
  std::unique_ptr<TQORBindingManager> FManager;
};

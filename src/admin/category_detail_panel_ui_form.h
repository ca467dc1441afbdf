#pragma once

#include <memory>

#include "framework/bind_to_br.h"
#include "platform/ui/framework/category_detail_form.h"

class TQORBindingManager;
class TQORBusinessRules;
class TQORUIBinder;

// A page bound to a rules object over a small model: the binder maps the
// page's controls to the model's properties by control name; validation and
// saving run through the rules. The rules are made when the page is first
// set up (never in the constructor: the dialog makes pages before it asks
// Permits); each later set-up keeps the controls' edits and shows them as the
// rules hold them.
class TQorCategoryDetailPanelUIForm : public TQorCategoryDetailPanelForm,
                                      public IQorBindToBR,
                                      public IQorBindToBRControlUpdates {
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

  virtual void BindPropAndValidate(QWidget* control);
  virtual bool SupportsBR(TQORCustomBusinessRules* rules) const;

  std::shared_ptr<IQORUISubscriber> GetUIUpdater() override;
  void SetBusinessRules(TQORCustomBindableBusinessRules* rules) override;
  TQORCustomBindableBusinessRules* GetBusinessRules() const override;
  void UpdateBR() override;
  bool DispatchError(std::string& msg) override;
  bool DispatchErrorIfMappable(std::string& msg) override;
  bool FocusError(const std::string& msg) override;
  bool BRCompatible(TQORCustomBusinessRules* rules) const override { return SupportsBR(rules); }
  void UpdateControls(IQORUISubscriber* sender, const TStringList* names) override;
  void UpdateControlMetadata(IQORUISubscriber* sender) override;

 protected:
  virtual std::unique_ptr<TQORBusinessRules> CreateBusinessRules() = 0;
  virtual void BRStartUpdates() {}
  virtual void BRApplyUpdates() {}
  virtual void BRCancelUpdates() {}
  TQORBusinessRules* BusinessRules() const { return FRules.get(); }

 private:
  TQORUIBinder& GetUIBinder();

  std::unique_ptr<TQORBusinessRules> FRules;
  std::unique_ptr<TQORBindingManager> FManager;
  TQORUIBinder* FBinder = nullptr;
};

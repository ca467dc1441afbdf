#pragma once

#include "framework/bind_to_br.h"
#include "platform/ui/framework/br_edit_forms.h"

class TQORUIBinder;

// The edit dialog whose save commits through the storage's unit of work
// (all changed tables in one transaction) and whose cancel drops it.
class TVNSBREditForm : public TQORBREditForm {
 public:
  using TQORBREditForm::TQORBREditForm;

 protected:
  void StartUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;
};

// The edit wizard over the storage's unit of work; controls placed on the
// wizard's own pages (outside bound frames) are bound by a binder of its own.
class TVNSBREditWizardForm : public TQORBREditWizardForm, public IQorBindToBR, public IQorBindToBRControlUpdates {
 public:
  using TQORBREditWizardForm::TQORBREditWizardForm;

  // Made on first use, over the form's controls.
  TQORUIBinder& GetUIBinder();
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
  void StartUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;

 private:
  TQORUIBinder* FBinder = nullptr;
};

#pragma once

#include <memory>
#include <string>

#include "framework/rules/bind_to_br.h"

class QWidget;
class TQORUIBinder;

// The bound-UI interfaces answered by a binder of the widget's own, made on
// first use over the controls the widget holds at that moment. Mixed into a
// QWidget class beside its widget base. Until rules are bound the binder has
// nothing to move, so calls that only move values do not make it.
class TQORBinderForwarding : public IQorBindToBR, public IQorBindToBRControlUpdates {
 public:
  TQORUIBinder& GetUIBinder();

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
  // Null until first use; the widget owns the binder as its child.
  TQORUIBinder* ExistingUIBinder() const { return FBinder; }

 private:
  TQORUIBinder* FBinder = nullptr;
};

#pragma once

#include <memory>
#include <string>

class IQORUISubscriber;
class TQORCustomBusinessRules;
class TQORCustomBindableBusinessRules;
class TStringList;

// A screen part that can be bound to business rules (a bound frame, a panel,
// a form, a binder).
class IQorBindToBR {
 public:
  virtual ~IQorBindToBR() = default;
  virtual std::shared_ptr<IQORUISubscriber> GetUIUpdater() = 0;
  // nullptr unbinds.
  virtual void SetBusinessRules(TQORCustomBindableBusinessRules* rules) = 0;
  virtual TQORCustomBindableBusinessRules* GetBusinessRules() const = 0;
  // Writes every bound control's value into the data object without validation.
  virtual void UpdateBR() = 0;
  // Shows msg and focuses the control it names; msg becomes what remains
  // refused. True when something remains.
  virtual bool DispatchError(std::string& msg) = 0;
  // DispatchError when a line of msg names a control of this UI.
  virtual bool DispatchErrorIfMappable(std::string& msg) = 0;
  virtual bool FocusError(const std::string& msg) = 0;
  virtual bool BRCompatible(TQORCustomBusinessRules* rules) const = 0;
};

// The control refresh of a bound UI.
class IQorBindToBRControlUpdates {
 public:
  virtual ~IQorBindToBRControlUpdates() = default;
  // Every control when names is nullptr.
  virtual void UpdateControls(IQORUISubscriber* sender, const TStringList* names) = 0;
  virtual void UpdateControlMetadata(IQORUISubscriber* sender) = 0;
};

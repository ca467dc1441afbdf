#pragma once

#include <QFrame>
#include <memory>

#include "framework/bind_to_br.h"

class QLabel;
class QTableView;
class TQORUIBinder;
class TStringList;

// The base of every frame; the property qorContainer lets the binder and the
// enabler treat it as a container of controls.
class TQORFrame : public QFrame {
 public:
  explicit TQORFrame(QWidget* parent = nullptr);
};

// A frame with its own binder, made on first use from the controls the frame
// holds at that moment. Its edits hand their values to the rules when the
// focus leaves them.
class TQORUIFrame : public TQORFrame, public IQorBindToBR, public IQorBindToBRControlUpdates {
 public:
  explicit TQORUIFrame(QWidget* parent = nullptr);
  ~TQORUIFrame() override;

  TQORUIBinder& GetUIBinder();

  virtual void BindPropAndValidate(QWidget* sender);
  // The focused row of a grid bound to a collection checks itself; its
  // messages raise.
  virtual void ValidateGridRowBeforePost(QTableView* grid);
  // Binds every mapped control inside container, grids left out.
  virtual void BindContainerAndValidate(QWidget* container);
  // Raises EValidationException with the messages as its text.
  [[noreturn]] virtual void DoRaiseException(const TStringList& messages);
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

 private:
  TQORUIBinder* FBinder = nullptr;
};

// The header of parcel screens: "Parcel Number:" and the parcel number of
// the bound data (parcelnbr).
class TVNSHeaderParcelNumberFrame : public TQORUIFrame {
 public:
  explicit TVNSHeaderParcelNumberFrame(QWidget* parent = nullptr);
  QLabel* lblParcelNbrCaption;
  QLabel* lblParcelNbr;
};

/*
 * Puts the bound UIs of a widget tree into a binding manager or takes them out again, and gives a
 * secondary form its own manager on the first GetBinder call. When the form starts, its tree is
 * added, the values are pushed, and only then is the manager marked as started.
 */
#include "framework/screens/binding_walk.h"

#include <QWidget>

#include "framework/rules/bind_to_br.h"
#include "framework/rules/binding_manager.h"
#include "ui/widgets/forms/secondary_form.h"

namespace {

// The step is AddUI or RemoveUI itself, so the walk recurses through the whole depth. Children
// that are not widgets, such as layouts and actions, are passed over.
void WalkChildWidgets(QWidget* control, void (*step)(TQORBindingManager&, QWidget*), TQORBindingManager& manager) {
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) step(manager, widget);
}

// The binding manager of a secondary form.
class TQorFormBindingManager : public TQorFormBinding {
 public:
  TQORBindingManager& Manager() override { return FManager; }
  void FormStarted(TQorSecondaryForm& form) override {
    AddUI(FManager, &form);
    FManager.UpdateUI();
    FManager.SetStarted(true);
  }
  void FormDestroying(TQorSecondaryForm& form) override { RemoveUI(FManager, &form); }

 private:
  TQORBindingManager FManager;
};

}  // namespace

void AddUI(TQORBindingManager& manager, QWidget* control) {
  if (auto* ui = dynamic_cast<IQorBindToBR*>(control)) manager.AddUI(ui);
  WalkChildWidgets(control, &AddUI, manager);
}

void RemoveUI(TQORBindingManager& manager, QWidget* control) {
  // Asked again at each level, so the walk stops descending once the manager holds no more UIs.
  if (!manager.HasUIs()) return;
  WalkChildWidgets(control, &RemoveUI, manager);
  if (auto* ui = dynamic_cast<IQorBindToBR*>(control)) manager.RemoveUI(ui);
}

TQORBindingManager& TQorSecondaryForm::GetBinder() {
  if (!FBinding) FBinding = std::make_unique<TQorFormBindingManager>();
  return FBinding->Manager();
}

#pragma once

#include <QDialog>
#include <memory>

#include "platform/ui/forms/control_colors.h"

// Base of the secondary dialogs: a colour map the form owns, a start-up
// action run once after the form is first shown, and the update action
// that refreshes the enabled state of its controls.
class TQorSecondaryForm : public QDialog {
 public:
  explicit TQorSecondaryForm(QWidget* parent = nullptr);
  ~TQorSecondaryForm() override;

  // Runs the form's update handler.
  void FormUpdateUIAction();

 protected:
  // Makes the colour map; derived forms call it first when they are built.
  void FormCreate();
  // Frees the colour map.
  void FormDestroy();
  // Run once, after the form is first shown.
  virtual void FormStartupActionExecute() {}
  // Enables and disables the form's controls.
  virtual void FormUpdateUI() {}

  TQorSetControlColors* ControlColors() const { return FControlColors.get(); }
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TQorSetControlColors> FControlColors;
  bool FStarted = false;
};

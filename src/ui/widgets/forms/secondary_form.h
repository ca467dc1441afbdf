#pragma once

#include <memory>
#include <vector>

#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/custom_form.h"

class TQORBindingManager;
class TQorSecondaryForm;

// What a form's binding manager does when the form starts, and when it goes;
// the binding layer (framework/screens) provides it with GetBinder.
class TQorFormBinding {
 public:
  virtual ~TQorFormBinding() = default;
  virtual TQORBindingManager& Manager() = 0;
  // Binds the form's UIs and fills every bound control.
  virtual void FormStarted(TQorSecondaryForm& form) = 0;
  // Detaches every bound UI of the form.
  virtual void FormDestroying(TQorSecondaryForm& form) = 0;
};

// Base of every dialog, wizard, tool window and task form: a colour map, a
// binding manager made on first use, the first-control focus rule and the
// class-level permission question.
class TQorSecondaryForm : public TQORCustomForm {
 public:
  explicit TQorSecondaryForm(QWidget* parent = nullptr);
  ~TQorSecondaryForm() override;

  // Whether the current user may open this form class; form classes that
  // need a right hide it with their own and register it with the class.
  static bool Permits() { return true; }
  // Whether moving the focus to activeControl must not validate the control
  // being left (a Cancel button).
  virtual bool BlocksValidation(QWidget* activeControl) const { return false; }

  // The binding manager, made on first use (framework/screens).
  TQORBindingManager& GetBinder();

  // Focuses the first control in tab order that is enabled, a tab stop, not
  // read-only and (with a container) inside container.
  void FocusFirstActiveControl() { FocusFirstActiveControlWithin(nullptr); }
  void FocusFirstActiveControlWithin(QWidget* container);
  // The form's controls in tab order; without read-only ones when
  // SkipReadOnlyTabStops is set.
  std::vector<QWidget*> GetTabOrderList() const;

  bool SkipReadOnlyTabStops = false;

  // The nearest secondary form among object's parents; nullptr when none.
  static TQorSecondaryForm* FindParentQORSecondaryForm(const QObject* object);
  // The colour map of that form; nullptr when none.
  static TQorSetControlColors* FindParentQORSetControlColors(const QObject* object);
  TQorSetControlColors* ControlColors() const { return FControlColors.get(); }

 protected:
  // Makes the colour map and posts the form-created event; derived forms call
  // it first when they are built.
  void FormCreate();
  // Frees the colour map and detaches the bound UIs.
  void FormDestroy();
  // With a binding manager: binds the form, fills it and focuses the first control.
  void FormStartupActionExecute() override;

  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  std::unique_ptr<TQorSetControlColors> FControlColors;
  std::unique_ptr<TQorFormBinding> FBinding;
};

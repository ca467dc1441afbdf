#pragma once

#include <memory>
#include <utility>

#include "ui/widgets/forms/secondary_form.h"

class QAction;
class QPushButton;
class QStackedWidget;
class TQORCustomBindableBusinessRules;
class IQorToolWindowHost;

// A modal dialog around one business-rules object: the rules are bound to
// the dialog's bound frames through its binding manager; Save writes the
// edit (bind, validate, save, apply), Cancel discards it. Derived dialogs put
// their controls in pnlClient. The dialog never frees the rules.
class TQORBREditForm : public TQorSecondaryForm {
 public:
  explicit TQORBREditForm(QWidget* parent = nullptr);

  // A dialog of class TForm bound to rules; nullptr when the binding manager
  // refuses the rules (their construction messages were shown and refused).
  template <class TForm, class... TArgs>
  static std::unique_ptr<TForm> CreateForBR(TQORCustomBindableBusinessRules* rules, TArgs&&... args) {
    auto form = std::make_unique<TForm>(std::forward<TArgs>(args)...);
    if (!form->TQORBREditForm::SetBusinessRules(rules)) return nullptr;
    return form;
  }

  // Binds rules in place of the rules bound before; a dialog already showing
  // refreshes its controls at once. False when the manager refuses them.
  bool SetBusinessRules(TQORCustomBindableBusinessRules* rules);
  TQORCustomBindableBusinessRules* BusinessRules() const { return FRules; }

  // A click on Cancel does not validate the control being left.
  bool BlocksValidation(QWidget* activeControl) const override;

  void FormSaveActionExecute();
  void FormCancelActionExecute();

  QWidget* pnlClient;
  QWidget* pnlBottom;
  QPushButton* SaveButton;
  QPushButton* CancelButton;
  QAction* FormSaveAction;
  QAction* FormCancelAction;

 protected:
  // The unit of work around the save; empty here.
  virtual void StartUpdates() {}
  virtual void ApplyUpdates() {}
  virtual void CancelUpdates() {}
  virtual void BeforeApplyUpdates() {}

  // Moves the focus to button, so that the control left binds and checks its
  // value; false when that control refused it and kept the focus.
  bool FocusLeavesValidly(QPushButton* button);
  // Puts the bottom panel's buttons in their places.
  virtual void LayOutBottomButtons();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape and the close box cancel like the Cancel button.
  void reject() override;

 private:
  TQORCustomBindableBusinessRules* FRules = nullptr;
};

// The same edit spread over the pages of a wizard (PageControl): Next
// validates the page being left, Back never does, Finish saves.
class TQORBREditWizardForm : public TQORBREditForm {
 public:
  explicit TQORBREditWizardForm(QWidget* parent = nullptr);

  // Adds a page to PageControl; derived wizards call it while they are built.
  QWidget* AddPage(const char* name, const QString& caption);

  virtual void ChangePage(int delta);
  virtual void ChangePage(QWidget* sheet);
  void SetShowBackButton(bool value);
  void SetShowSaveButton(bool value);
  void SetShowNextButton(bool value);
  bool ShowBackButton() const { return FShowBack; }
  bool ShowSaveButton() const { return FShowSave; }
  bool ShowNextButton() const { return FShowNext; }
  QString BaseCaption() const { return FBaseCaption; }

  void FormBackActionExecute();
  void FormNextActionExecute();
  void FormFinishActionExecute();

  QWidget* HeaderPanel;
  QStackedWidget* PageControl;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QAction* FormBackAction;
  QAction* FormNextAction;

 protected:
  // Checks the rules of the page being left (through the rules' checks, so
  // that their messages are collected); empty here.
  virtual void ValidatePage(QWidget* sheet) {}
  virtual void SwitchPage(QWidget* fromSheet, QWidget* toSheet);
  void FormUpdateUI() override;
  void LayOutBottomButtons() override;
  void SetupButtons();

  IQorToolWindowHost* FMainWindow = nullptr;

 private:
  QString FBaseCaption;
  bool FShowBack = true;
  bool FShowSave = true;
  bool FShowNext = true;
  bool FCaptionKept = false;
};

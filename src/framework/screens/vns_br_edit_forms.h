#pragma once

#include "framework/screens/binder_forwarding.h"
#include "framework/screens/br_edit_forms.h"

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
class TVNSBREditWizardForm : public TQORBREditWizardForm, public TQORBinderForwarding {
 public:
  using TQORBREditWizardForm::TQORBREditWizardForm;

 protected:
  void StartUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;
  void SwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;
};

#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"

class QTimer;
class TQORMaskEdit;

// Parcel numbers of the worked examples' shape ("12-345-2") in the options.
void UseWorkedExampleParcelFormat();
// Types keys into a parcel-number edit as a clerk does, over what it holds.
void TypeParcelNbr(TQORMaskEdit* edit, const char* keys);
// Types the keys, then tabs out of the edit.
void EnterParcelNbr(TQORMaskEdit* edit, const char* keys);
// Waits until an edit grid has moved the focus into its cell editor.
void WaitForGridFocus();

// The worked examples' bill as the bill-change wizards see it: unit 010 with
// its schools, the bill and its parcels in school 33010, classes that are
// neither retired nor kept off bills. Message boxes go to the scripted dialog
// service; a modal window left open past the watchdog's time is closed and
// the test fails instead of hanging.
class TaxBillWizardTest : public TaxBillCommitTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs action on the next modal window as soon as it shows; an exception
  // or a failed check in it fails the test and closes the open modal
  // windows. A watcher not yet used ends with the test.
  void DriveNextModal(std::function<void(QWidget* dialog)> action);
  // The texts of the message boxes shown so far.
  std::vector<std::string> Shown() const;

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
  QTimer* FWatchdog = nullptr;
};

#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"

// The scripted dialog service installed for one test.
class ScriptedDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { FPrevious = SetDialogService(&Dialogs); }
  void TearDown() override { SetDialogService(FPrevious); }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

// Runs the event loop until Done answers true (at most two minutes); answers Done.
bool RunEventsUntil(const std::function<bool()>& done);

// Shows the window and waits until it is the active one.
void ShowActive(QWidget* window);

// Runs action on the next modal dialog as soon as it shows (from the event
// loop of the dialog itself).
void OnNextModal(std::function<void(QWidget* dialog)> action);
// The same for the next modal dialog of class T, passing over others (such
// as the dialog that opens it, which stays modal meanwhile).
// An assertion that fails inside the action leaves the dialog waiting: it is
// rejected then, so that the test fails instead of hanging.
template <class T>
void OnNextModalOf(std::function<void(T* dialog)> action) {
  OnNextModal([action](QWidget* dialog) {
    if (auto* wanted = dynamic_cast<T*>(dialog)) {
      const QPointer<QWidget> shown(dialog);
      action(wanted);
      if (::testing::Test::HasFatalFailure() && shown && shown->isVisible()) {
        if (auto* modal = qobject_cast<QDialog*>(shown.data()))
          modal->reject();
        else
          shown->close();
      }
      return;
    }
    OnNextModalOf<T>(action);
  });
}
// The same, the dialog passed by reference.
template <class T>
void OnModalOf(std::function<void(T&)> action) {
  OnNextModalOf<T>([action](T* dialog) { action(*dialog); });
}
// Drops the OnNextModal actions no dialog took yet; true when there were any.
// A test's leftovers are dropped when it ends.
bool DropPendingModals();

// Saves the widget as "<name>.png" in the folder "screenshots" beside the test
// program and answers the file's path.
std::string SaveScreenshot(QWidget* widget, const std::string& name);

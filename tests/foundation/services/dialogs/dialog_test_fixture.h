#pragma once

#include <gtest/gtest.h>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/optional_message_store.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"

// Installs a scripted dialog service and a fresh optional-message store for
// one test, and checks that every queued answer was used.
class ScriptedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPreviousService = SetDialogService(&Dialogs);
    FPreviousStore = SetOptionalMessageStore(&Store);
  }
  void TearDown() override {
    SetDialogService(FPreviousService);
    SetOptionalMessageStore(FPreviousStore);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0u) << "queued answers left unused";
  }

  TScriptedDialogService Dialogs;
  TMemoryOptionalMessageStore Store;

 private:
  IDialogService* FPreviousService = nullptr;
  IOptionalMessageStore* FPreviousStore = nullptr;
};

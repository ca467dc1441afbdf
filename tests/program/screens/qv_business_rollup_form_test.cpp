#include <gtest/gtest.h>

#include <QListWidget>
#include <memory>
#include <vector>

#include "foundation/services/options/option_files.h"
#include "framework/screens/vns_business_rollup_forms.h"
#include "qv_main_form_fixture.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// A task form of the program that records the views the main window asks for.
class TRolloutScreen : public TQVBusinessRollupForm {
 public:
  // The main window creates the form through the registered factory, so the test finds it through
  // this static pointer; the destructor clears it again.
  TRolloutScreen() {
    Made = this;
    OnViewClick = [](QObject&, int viewIndex) { Clicked.push_back(viewIndex); };
  }
  ~TRolloutScreen() override { Made = nullptr; }
  void DisplayItemInList(QTreeWidgetItem*) override {}
  void ReloadDataIntoObjects() override {}
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}
  static inline TRolloutScreen* Made = nullptr;
  static inline std::vector<int> Clicked;
};

using QVBusinessRollupFormTest = QVMainFormTest;

TEST_F(QVBusinessRollupFormTest, ShowingTheListAgainLeavesNoViewPickedInTheStepsList) {
  // The record is static and outlives each form, so it is emptied before use.
  TRolloutScreen::Clicked.clear();
  RegisterFormClass("TQVRolloutForm", [] { return std::unique_ptr<QDialog>(new TRolloutScreen()); });
  AppOptionsFile->WriteString("TQVRolloutForm", "Steps1", "Summary&0");
  AppOptionsFile->WriteString("TQVRolloutForm", "Steps2", "Levies&1");
  GivenUser("CLERK", "QV_ADMINS");
  GrantPrivileges();
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->LoadFormClassName("TQVRolloutForm", false, false);
  ASSERT_NE(TRolloutScreen::Made, nullptr);
  TQORRollout& rollout = *TRolloutScreen::Made->Rollout;

  // Picking the row and asking for the view are separate steps here; the single 1 recorded later
  // comes from this stage, and expanding must add nothing.
  Main->lbSteps->setCurrentRow(1);
  Main->ViewClick(1);
  rollout.SetCollapsed(true);
  ASSERT_EQ(Main->lbSteps->currentRow(), 1);
  rollout.SetCollapsed(false);
  EXPECT_EQ(Main->lbSteps->currentRow(), -1);
  EXPECT_TRUE(Main->lbSteps->selectedItems().isEmpty());
  EXPECT_EQ(TRolloutScreen::Clicked, (std::vector<int>{1})) << "no view is asked for";

  // The form is unloaded while its class is still registered, and the name is then removed so that
  // later tests in the process don't find it.
  Main->UnloadFormClass();
  UnregisterFormClass("TQVRolloutForm");
  EXPECT_TRUE(HandledErrors.empty());
}

}  // namespace

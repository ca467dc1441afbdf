/*
 * Drives the wizard base forms through their actions, buttons and keys, and checks the current
 * page, the captions, the order of the hooks and the result. Small subclasses record or refuse
 * page changes, and a fake main window logs the calls it gets from the product wizards. The last
 * test puts three wizards behind one struct of pointers, so that the same key sequence runs
 * against each of them. Forms are shown and made active first where focus, default buttons or
 * positions matter.
 */
#include "framework/screens/page_wizards.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "framework/screens/br_edit_forms.h"
#include "framework/screens/small_dialogs.h"
#include "framework/screens/tool_window_host.h"
#include "support/framework/screens/fake_main_window.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/edit_mode_setter.h"

namespace {

// Three pages after the main one, each with an edit; logs its hooks and may
// refuse every move.
class THookedWizard : public TQorNoGraphicWizardForm {
 public:
  THookedWizard() {
    setWindowTitle("Script Wizard");
    // The base form already has this page, so it is given a title and an edit here and not added.
    tbsMain->setWindowTitle("Welcome");
    new QVBoxLayout(tbsMain);
    tbsMain->layout()->addWidget(new QLineEdit(tbsMain));
    for (const char* caption : {"Script", "Run"}) {
      // The same word serves as both arguments, so the object names in the log read like the
      // captions.
      QWidget* page = AddPage(caption, caption);
      auto* layout = new QVBoxLayout(page);
      layout->addWidget(new QLineEdit(page));
    }
  }
  bool Refuse = false;
  TCallLog Hooks;

 protected:
  // Logs the page being entered; the page being left is not recorded.
  void BeforeSwitchPage(QWidget* from, QWidget* to) override { Hooks.push_back("before " + Name(to)); }
  void AfterSwitchPage(QWidget* from, QWidget* to) override { Hooks.push_back("after " + Name(to)); }
  // Refuses every move it is asked about, whatever the pages are.
  bool CanSwitchPage(QWidget* from, QWidget* to) override { return !Refuse; }

 private:
  // The log uses object names and not captions, which is why the first page appears as "tbsMain".
  static std::string Name(QWidget* page) { return page ? page->objectName().toStdString() : "none"; }
};

TEST(NoGraphicWizard, NextAsksFirstAndBackNever) {
  THookedWizard wizard;
  wizard.actNextExecute();
  EXPECT_EQ(wizard.Hooks, (TCallLog{"before Script", "after Script"}));
  wizard.Refuse = true;
  wizard.Hooks.clear();
  wizard.actNextExecute();
  // An empty log shows that the question comes before BeforeSwitchPage: a refused move sets off
  // neither hook.
  EXPECT_TRUE(wizard.Hooks.empty());
  EXPECT_EQ(wizard.pgcWizard->currentIndex(), 1);
  // Refuse is still set, so this move succeeds because Back does not ask.
  wizard.actBackExecute();
  EXPECT_EQ(wizard.Hooks, (TCallLog{"before tbsMain", "after tbsMain"}));
  EXPECT_EQ(wizard.pgcWizard->currentIndex(), 0);
}

TEST(NoGraphicWizard, TheCaptionFollowsItsMode) {
  struct Case {
    int mode;
    const char* caption;
  } cases[] = {{1, "Script"}, {2, "Script Wizard - Script"}, {0, "Script Wizard"}, {3, "Script Wizard"}};
  THookedWizard wizard;
  wizard.actNextExecute();
  for (const Case& c : cases) {
    wizard.CaptionMode = c.mode;
    // Called by hand after the mode is set, so the check does not depend on when the form updates
    // itself.
    wizard.FormUpdateUIAction();
    EXPECT_EQ(wizard.windowTitle(), c.caption) << c.mode;
  }
}

TEST(NoGraphicWizard, EnterOnTheLastPagePressesFinish) {
  THookedWizard wizard;
  ShowActive(&wizard);
  EXPECT_TRUE(wizard.btnNext->isDefault());
  // Two moves lead from the first of three pages to the last.
  wizard.actNextExecute();
  wizard.actNextExecute();
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  EXPECT_TRUE(wizard.btnFinish->isDefault());
  QWidget* edit = wizard.pgcWizard->currentWidget()->findChild<QLineEdit*>();
  edit->setFocus();
  // The edit leaves Return to the dialog, which presses its default button, by now Finish.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_FALSE(wizard.isVisible());
}

TEST(PictureWizard, TheCaptionIsThePagesAndTheEndsStayPut) {
  TQorWizardForm wizard;
  wizard.TabSheet->setWindowTitle("Database");
  wizard.AddPage("tabFiles", "Files");
  EXPECT_EQ(wizard.windowTitle(), "Database");
  // Back on the first page must change nothing.
  wizard.BackActionExecute();
  EXPECT_EQ(wizard.PageControl->currentIndex(), 0);
  wizard.NextActionExecute();
  // There are two pages, so the second Next has nowhere to go and the index stays 1.
  wizard.NextActionExecute();
  EXPECT_EQ(wizard.PageControl->currentIndex(), 1);
  EXPECT_EQ(wizard.windowTitle(), "Files");
  EXPECT_TRUE(wizard.FinishButton->isEnabled());
}

// A tool whose second page refuses to be left forward.
class TStepTool : public TVNSWizardForm {
 public:
  TStepTool() {
    setWindowTitle("Export");
    // The tool starts with no page of its own in use: "Start" is the first and gives the opening
    // caption.
    for (const char* caption : {"Start", "Check", "Done"}) AddPage(caption, caption);
  }

 protected:
  // The page changes in the base class's method, so returning without calling it keeps the wizard
  // where it is. Going back from "Check" to "Start" passes through.
  void SwitchPage(QWidget* from, QWidget* to) override {
    if (from->objectName() == "Check" && to->objectName() == "Done") return;
    TVNSWizardForm::SwitchPage(from, to);
  }
};

// Registers the fake main window for each test and takes it away again before the member is
// destroyed.
struct ProductWizardTest : ::testing::Test {
  TFakeMainWindow MainWindow;
  void SetUp() override { SetQorMainWindow(&MainWindow); }
  void TearDown() override { SetQorMainWindow(nullptr); }
};

TEST_F(ProductWizardTest, StepsRefuseByLeavingOutTheSwitchAndCaptionsJoinTheBase) {
  TStepTool tool;
  EXPECT_EQ(tool.windowTitle(), "Export - Start");
  tool.NextButton->click();
  EXPECT_EQ(tool.windowTitle(), "Export - Check");
  // This click is the refused step from "Check" to "Done", so the index stays 1.
  tool.NextButton->click();
  EXPECT_EQ(tool.PageControl->currentIndex(), 1);
  tool.BackButton->click();
  // The first Back reaches page 0 and disables the button; clicking a disabled button does
  // nothing.
  tool.BackButton->click();
  EXPECT_EQ(tool.PageControl->currentIndex(), 0);
  EXPECT_FALSE(tool.BackButton->isEnabled());
}

TEST_F(ProductWizardTest, HidingFinishMovesNextAndBackOnePlaceRight) {
  TStepTool tool;
  tool.resize(480, 300);
  ShowActive(&tool);
  // Both places are read while Finish is still visible, after showing has laid the buttons out.
  const int finishPlace = tool.FinishButton->x();
  const int nextPlace = tool.NextButton->x();
  tool.SetShowFinishButton(false);
  EXPECT_EQ(tool.NextButton->x(), finishPlace);
  EXPECT_EQ(tool.BackButton->x(), nextPlace);
  EXPECT_FALSE(tool.FinishButton->isVisible());
}

TEST_F(ProductWizardTest, TheMainWindowSavesBeforeAndReloadsAfterWhenAsked) {
  struct Case {
    bool reload;
    TCallLog log;
  } cases[] = {{false, {"save before"}}, {true, {"save before", "reload 3"}}};
  for (const Case& c : cases) {
    // The main window is shared by both cases, and the log is emptied before the tool is made, so
    // it covers the tool's whole life.
    MainWindow.Log.clear();
    TStepTool tool;
    tool.ReloadOnClose = c.reload;
    // Set in both cases, but it reaches the log, as "reload 3", just when a reload was asked for.
    tool.ReloadKind = 3;
    tool.CancelButton->click();
    EXPECT_EQ(MainWindow.Log, c.log) << c.reload;
  }
}

TEST(YesNoDialog, WidensToTheLongerInstructionAndCentresItsButtons) {
  TVNSYesNoDialogForm dialog;
  EXPECT_EQ(dialog.windowTitle(), "Yes or No");
  dialog.SetLabel1Instr("Add a notation?");
  dialog.SetLabel2Instr("The notation prints under the report's title on every page of the report.");
  dialog.AdjustFormWidth();
  // The second instruction is the longer, so its width counts, plus the left margin and 13 pixels
  // on the right.
  const int expected = dialog.lblInstr2->width() + dialog.lblInstr1->x() + 13;
  EXPECT_EQ(dialog.width(), expected);
  // A centred control has twice its left edge plus its width equal to the form's width. The 1
  // allows for rounding: 100 wide in 401 gives x 150, and 300 + 100 is 400.
  EXPECT_LE(std::abs(dialog.btnOK->x() * 2 + dialog.btnOK->width() - expected), 1);
  EXPECT_LE(std::abs(dialog.pnlButtons->x() * 2 + dialog.pnlButtons->width() - expected), 1);
  dialog.SetNo(true);
  EXPECT_FALSE(dialog.GetYes());
  dialog.rbYes->setChecked(true);
  EXPECT_TRUE(dialog.GetYes());
}

// The wizard of each base as the keyboard meets it: a first page with an
// edit, an editable grid of two rows and two columns and another edit, and a
// last page with an edit.
struct TKeyedWizard {
  // Owns the form; the pointers below lead to widgets inside it and are good for as long as it
  // lives.
  std::unique_ptr<TQorSecondaryForm> Form;
  QWidget* First = nullptr;
  QWidget* Last = nullptr;
  QPushButton* Next = nullptr;
  QPushButton* Finish = nullptr;
  QLineEdit* Typed = nullptr;
  TQorBandedTableView* Grid = nullptr;
  QLineEdit* After = nullptr;

  // Call once, after First and Last are set and before the form is shown. Qt's tab order follows
  // the order of creation, so the edit, the grid and the second edit must be made in this order.
  void Fill() {
    auto* layout = new QVBoxLayout(First);
    Typed = new QLineEdit(First);
    Grid = new TQorBandedTableView(First);
    auto* model = new QStandardItemModel(2, 2, Grid);
    Grid->setModel(model);
    // Editing is on at first, which makes Tab go from cell to cell; the test turns it off later.
    Grid->SetEditing(true);
    After = new QLineEdit(First);
    for (QWidget* control : {static_cast<QWidget*>(Typed), static_cast<QWidget*>(Grid), static_cast<QWidget*>(After)})
      layout->addWidget(control);
    new QVBoxLayout(Last);
    Last->layout()->addWidget(new QLineEdit(Last));
  }
};

TKeyedWizard NoGraphicKeyedWizard() {
  auto form = std::make_unique<TQorNoGraphicWizardForm>();
  // The widget pointers are read while form still holds the wizard; ownership moves in the next
  // step. The members not listed stay null until Fill.
  TKeyedWizard wizard{nullptr, form->tbsMain, form->AddPage("tbsLast", "Last"), form->btnNext, form->btnFinish};
  wizard.Form = std::move(form);
  return wizard;
}

TKeyedWizard ProductKeyedWizard() {
  auto form = std::make_unique<TVNSWizardForm>();
  // Made in a step of its own before "Last", so the two pages stand in that order.
  QWidget* first = form->AddPage("First", "First");
  TKeyedWizard wizard{nullptr, first, form->AddPage("Last", "Last"), form->NextButton, form->FinishButton};
  wizard.Form = std::move(form);
  return wizard;
}

TKeyedWizard EditKeyedWizard() {
  auto form = std::make_unique<TQORBREditWizardForm>();
  QWidget* first = form->AddPage("First", "First");
  // Here Save takes the part that Finish plays in the other two.
  TKeyedWizard wizard{nullptr, first, form->AddPage("Last", "Last"), form->NextButton, form->SaveButton};
  wizard.Form = std::move(form);
  return wizard;
}

// Keys typed into the real widgets: what is typed at once lands in the first
// box; Tab walks an editable grid's cells and leaves it after the last, a
// read-only grid at once, Ctrl+Tab always, Shift+Tab before the first cell;
// Enter on a focused Next or Finish presses it.
TEST_F(ProductWizardTest, EveryWizardTakesTheKeyboardAlike) {
  struct Case {
    const char* name;
    // A function and not a finished wizard, so each form is made inside its own turn of the loop.
    TKeyedWizard (*make)();
  } cases[] = {
      {"page wizard", NoGraphicKeyedWizard}, {"product wizard", ProductKeyedWizard}, {"edit wizard", EditKeyedWizard}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKeyedWizard wizard = c.make();
    wizard.Fill();
    QWidget* form = wizard.Form.get();
    form->resize(420, 360);
    ShowActive(form);
    // Lets the form settle its first focus before it is looked up.
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the focus is in a box at once";
    // Sent to whatever has the focus, so the text arriving in Typed proves that the first box had
    // it.
    QTest::keyClicks(QApplication::focusWidget(), "abc");
    EXPECT_EQ(wizard.Typed->text(), "abc");

    QTest::keyClick(wizard.Typed, Qt::Key_Tab);
    QAbstractItemView& grid = *wizard.Grid;
    // The focus may be on the grid itself or on a cell editor inside it, and both count.
    EXPECT_TRUE(grid.hasFocus() || grid.isAncestorOf(QApplication::focusWidget()));
    // The cell is set by hand before each key, so a check does not rest on where the last one
    // ended.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1)) << "Tab goes on to the next cell";
    // The last cell of the grid of two rows and two columns.
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), wizard.After) << "Tab after the last cell leaves the grid";
    QTest::keyClick(wizard.After, Qt::Key_Backtab);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), wizard.Typed) << "Shift+Tab before the first cell leaves it";
    grid.setFocus();
    // The grid is still at or near its first cell here, so Ctrl+Tab leaves although plain Tab
    // would go to the next cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), wizard.After) << "Ctrl+Tab leaves from any cell";
    wizard.Grid->SetEditing(false);
    grid.setFocus();
    // Without editing there is no cell editor, so the key goes to the grid itself.
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), wizard.After) << "a read-only grid is left at once";

    wizard.Next->setFocus();
    QTest::keyClick(wizard.Next, Qt::Key_Return);
    // Asserted, because the Finish steps below make sense on the last page alone.
    ASSERT_TRUE(wizard.Last->isVisible()) << "Enter pressed the focused Next";
    ASSERT_TRUE(wizard.Finish->isEnabled());
    wizard.Finish->setFocus();
    QTest::keyClick(wizard.Finish, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(wizard.Form->result(), QDialog::Accepted) << "Enter pressed the focused Finish";
  }
}

}  // namespace

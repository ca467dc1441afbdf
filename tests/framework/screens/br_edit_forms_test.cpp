/*
 * Opens edit dialogs and wizards over sample rules, drives them by focus, clicks and actions, and
 * checks what reaches the row, which hooks ran and whether the dialog stayed open. In the dialog
 * tests the rules and the form write to one shared log, so one comparison shows how their calls
 * interleave; the wizard keeps its own list of validated pages. The fixtures fill a row, create
 * the form through CreateForBR and show it active, since focus is part of what is tested. A test
 * queues the answer to a message box before the step that raises it.
 */
#include "framework/screens/br_edit_forms.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/rules/binding_manager.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/ui_frame.h"
#include "sample_binding.h"
#include "support/framework/screens/fake_main_window.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

// Sample rules that log their save and cancel, refuse the whole when asked,
// and may start with construction messages.
class TLoggingRules : public TSampleRules {
 public:
  // A given constructionError is in the error list before any form asks for the rules, which is
  // the state CreateForBR has to refuse. The text is a field name, an equals sign and the message.
  TLoggingRules(TSampleRow* row, TCallLog& log, const char* constructionError = nullptr)
      : TSampleRules(row), FLog(log) {
    if (constructionError != nullptr) GetValidateErrors().Add(constructionError);
  }
  // Save writes nothing to the row, so a new value found there after a save came from the binding.
  void Save() override { FLog.push_back("save"); }
  void BeforeCancel() override { FLog.push_back("before cancel"); }
  void Validate() override {
    GetValidateErrors().Clear();
    // The field before the equals sign steers the focus: a refusal of the whole names
    // lastedituser, and the focus is expected on edtLastEditUser. The message box shows just the
    // text after the sign.
    BRCheck(!RefuseWhole, "lastedituser=Please enter a clerk.");
  }
  bool RefuseWhole = false;

 private:
  TCallLog& FLog;
};

// These tests set no other link between an edit and a row field, so the object name must carry the
// property name: edtAssessmentYearID goes with assessmentyearid. The parent owns the edit.
QLineEdit* EditNamed(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// A frame with the year and the clerk.
TQORUIFrame* YearFrame(QWidget* parent, QLineEdit*& year, QLineEdit*& clerk) {
  auto* frame = new TQORUIFrame(parent);
  frame->setObjectName(QStringLiteral("frmYear"));
  auto* fields = new QFormLayout(frame);
  year = EditNamed(frame, "edtAssessmentYearID");
  clerk = EditNamed(frame, "edtLastEditUser");
  fields->addRow("Assessment year:", year);
  fields->addRow("Clerk:", clerk);
  return frame;
}

class TLoggingEditForm : public TQORBREditForm {
 public:
  // The edits are built in the constructor so that they exist by the time CreateForBR attaches the
  // rules.
  explicit TLoggingEditForm(TCallLog& log) : FLog(log) {
    setWindowTitle("Assessment Year");
    auto* layout = new QVBoxLayout(pnlClient);
    layout->addWidget(YearFrame(pnlClient, edtYear, edtClerk));
  }
  QLineEdit* edtYear;
  QLineEdit* edtClerk;

 protected:
  void StartUpdates() override { FLog.push_back("start"); }
  void BeforeApplyUpdates() override { FLog.push_back("before apply"); }
  void ApplyUpdates() override { FLog.push_back("apply"); }
  void CancelUpdates() override { FLog.push_back("cancel"); }

 private:
  TCallLog& FLog;
};

// The member order matters: the log and the rows come before the rules that refer to them, and the
// form comes last, so it is destroyed before the rules it is bound to.
struct EditFormTest : ScriptedDialogsTest {
  TCallLog Log;
  TSampleRow Row;
  TLoggingRules Rules{&Row, Log};
  TSampleRow OtherRow;
  TLoggingRules OtherRules{&OtherRow, Log};
  std::unique_ptr<TLoggingEditForm> Form;

  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Row.SetAssessmentyearid(2020);
    Row.SetLastedituser("CLERK");
    // The arguments after the rules go to the form's constructor. A null result means the rules
    // were refused, so the check must stand before the first use of Form.
    Form = TQORBREditForm::CreateForBR<TLoggingEditForm>(&Rules, Log);
    ASSERT_NE(Form, nullptr);
    ShowActive(Form.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    Form.reset();
    ScriptedDialogsTest::TearDown();
  }
  // Takes the focus first and leaves it in the edit, so the step that follows (a click, a shortcut
  // or a focus change) decides what becomes of the typed value.
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->setText(text);
  }
  void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
};

TEST_F(EditFormTest, SaveBindsValidatesSavesAppliesAndCloses) {
  EXPECT_EQ(Form->edtYear->text(), "2020");
  Type(Form->edtYear, "1999");
  Click(Form->SaveButton);
  EXPECT_EQ(Row.GetAssessmentyearid(), 1999);
  // The rules' save runs between the form's start and before apply hooks. A changed order fails
  // here even if the row ends up right.
  EXPECT_EQ(Log, (TCallLog{"start", "save", "before apply", "apply"}));
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->result(), QDialog::Accepted);
}

// Both cases run on the same open dialog, one after the other, so the second also shows that a
// refused save can be followed by another attempt.
TEST_F(EditFormTest, ARefusedValueKeepsTheDialogOpenWithTheFocusOnItsControl) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    QLineEdit* focused;
    const char* message;
  } cases[] = {
      {"a refused field", [&] { Type(Form->edtYear, "12"); }, Form->edtYear, "Please enter a valid year."},
      {"the whole refused", [&] { Rules.RefuseWhole = true; }, Form->edtClerk, "Please enter a clerk."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case may raise exactly one message, so one answer is queued and the count is taken
    // first: 0 grows to 1, then 1 to 2.
    Dialogs.QueueMessageAnswer(mrOk);
    const size_t shown = Dialogs.Messages().size();
    c.edit();
    Form->FormSaveAction->trigger();  // Alt+S: the edit still has the focus
    ASSERT_EQ(Dialogs.Messages().size(), shown + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message, c.message);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c.focused);
    // A refusal comes before StartUpdates, so there is nothing to save, apply or cancel.
    EXPECT_TRUE(Log.empty());
  }
}

// The year 12 is refused on a save, yet a click on Cancel drops it unchecked and the row keeps
// 2020.
TEST_F(EditFormTest, CancelClickedWithAnInvalidValueClosesWithoutItsMessage) {
  Type(Form->edtYear, "12");
  Click(Form->CancelButton);
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(Log, (TCallLog{"before cancel", "cancel"}));
  EXPECT_EQ(Form->result(), QDialog::Rejected);
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
}

TEST_F(EditFormTest, TabbingOntoCancelValidatesTheValueFirst) {
  Dialogs.QueueMessageAnswer(mrOk);
  Type(Form->edtYear, "12");
  // The tab reason is what differs from a click on Cancel: here the edit is checked as it is left,
  // and the focus returns to it.
  Form->CancelButton->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(QApplication::focusWidget(), Form->edtYear);
  EXPECT_TRUE(Form->isVisible());
}

// The form must drop its link to the first rules: 2012 goes to OtherRow while Row keeps 2020.
TEST_F(EditFormTest, NewRulesOnAnOpenDialogRebindAndRefreshAtOnce) {
  OtherRow.SetAssessmentyearid(2011);
  ASSERT_TRUE(Form->SetBusinessRules(&OtherRules));
  EXPECT_EQ(Form->edtYear->text(), "2011");
  Type(Form->edtYear, "2012");
  Click(Form->SaveButton);
  EXPECT_EQ(OtherRow.GetAssessmentyearid(), 2012);
  EXPECT_EQ(Row.GetAssessmentyearid(), 2020);
  EXPECT_EQ(Log, (TCallLog{"start", "save", "before apply", "apply"}));
}

TEST_F(EditFormTest, RulesWithConstructionMessagesGiveNoDialog) {
  TSampleRow row;
  TLoggingRules broken(&row, Log, "assessmentyearid=The year is closed.");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_EQ(TQORBREditForm::CreateForBR<TLoggingEditForm>(&broken, Log), nullptr);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
}

// A fake main window that logs what the tool windows ask of it.
// Three pages: the year, the clerk on a bound frame of its own, a summary.
class TLoggingEditWizard : public TQORBREditWizardForm {
 public:
  // Takes at most 3 pages, the length of the two name arrays.
  explicit TLoggingEditWizard(int pages) {
    setWindowTitle("New Year");
    const char* names[] = {"tabYear", "tabClerk", "tabDone"};
    const char* captions[] = {"Year", "Clerk", "Done"};
    for (int i = 0; i < pages; ++i) {
      QWidget* page = AddPage(names[i], captions[i]);
      auto* layout = new QVBoxLayout(page);
      // Both edits sit on the first page; the later pages get an empty layout.
      if (i == 0) layout->addWidget(YearFrame(page, edtYear, edtClerk));
    }
  }
  QLineEdit* edtYear = nullptr;
  QLineEdit* edtClerk = nullptr;
  TCallLog Validated;

 protected:
  void ValidatePage(QWidget* sheet) override { Validated.push_back(sheet->objectName().toStdString()); }
};

struct EditWizardTest : ScriptedDialogsTest {
  TCallLog Log;
  TSampleRow Row;
  TLoggingRules Rules{&Row, Log};
  TFakeMainWindow MainWindow;

  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Row.SetAssessmentyearid(2020);
    Row.SetLastedituser("CLERK");
    SetQorMainWindow(&MainWindow);
  }
  void TearDown() override {
    // The main window is a member of the fixture, so the global pointer to it is cleared before it
    // is destroyed.
    SetQorMainWindow(nullptr);
    ScriptedDialogsTest::TearDown();
  }
  std::unique_ptr<TLoggingEditWizard> Open(int pages) {
    auto wizard = TQORBREditForm::CreateForBR<TLoggingEditWizard>(&Rules, pages);
    ShowActive(wizard.get());
    QApplication::processEvents();
    return wizard;
  }
};

// A single page is first and last at once, so it offers Finish but neither Back nor Next. With
// three pages, one move enables Back and Next, and the second swaps Next for Finish.
TEST_F(EditWizardTest, ButtonStatesFollowThePage) {
  struct Case {
    int pages;
    int moves;
    bool back, next, finish;
    const char* caption;
  } cases[] = {
      {1, 0, false, false, true, "New Year - Year"},
      {3, 0, false, true, false, "New Year - Year"},
      {3, 1, true, true, false, "New Year - Clerk"},
      {3, 2, true, false, true, "New Year - Done"},
  };
  for (const Case& c : cases) {
    auto wizard = Open(c.pages);
    for (int i = 0; i < c.moves; ++i) wizard->FormNextActionExecute();
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(wizard->BackButton->isEnabled(), c.back);
    EXPECT_EQ(wizard->NextButton->isEnabled(), c.next);
    EXPECT_EQ(wizard->SaveButton->isEnabled(), c.finish);
    EXPECT_EQ(wizard->windowTitle(), c.caption);
  }
  EXPECT_EQ(MainWindow.Log.front(), "save before");
}

// The buttons are placed from the right with gaps of 7. Hiding Next moves Back to Next's place;
// hiding Finish moves Next to its place and Back to Next's. Comparing left edges like this needs
// buttons of equal width.
TEST_F(EditWizardTest, AHiddenButtonsPlaceGoesToItsLeftNeighbour) {
  auto wizard = Open(3);
  EXPECT_EQ(wizard->SaveButton->text(), "&Finish");
  const int savePlace = wizard->SaveButton->x();
  const int nextPlace = wizard->NextButton->x();
  const int backPlace = wizard->BackButton->x();
  EXPECT_EQ(nextPlace, savePlace - wizard->SaveButton->width() - 7);
  wizard->SetShowNextButton(false);
  EXPECT_EQ(wizard->BackButton->x(), nextPlace);
  EXPECT_FALSE(wizard->NextButton->isVisible());
  wizard->SetShowNextButton(true);
  wizard->SetShowSaveButton(false);
  EXPECT_EQ(wizard->NextButton->x(), savePlace);
  EXPECT_EQ(wizard->BackButton->x(), nextPlace);
  EXPECT_FALSE(wizard->SaveButton->isVisible());
  wizard->SetShowSaveButton(true);
  EXPECT_EQ(wizard->BackButton->x(), backPlace);
  SaveScreenshot(wizard.get(), "br_edit_wizard");
}

// A caption longer than its button (a wizard naming its next step) widens
// the button, and the buttons to its left make room: none is clipped or
// laid over another.
TEST_F(EditWizardTest, AButtonGivenALongerCaptionWidensAndTheOthersMakeRoom) {
  auto wizard = Open(3);
  wizard->FormNextActionExecute();
  // The right edge of Finish is the fixed point: a wider Next has to push Back to the left. The
  // second, shorter caption checks the way back.
  const int right = wizard->SaveButton->x() + wizard->SaveButton->width();
  for (const char* caption : {"&Summary of the Year >>", "&Next >>"}) {
    SCOPED_TRACE(caption);
    wizard->NextButton->setText(QString::fromLatin1(caption));
    QApplication::processEvents();
    for (QPushButton* button : {wizard->BackButton, wizard->NextButton, wizard->SaveButton})
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_EQ(wizard->SaveButton->x() + wizard->SaveButton->width(), right);
    EXPECT_EQ(wizard->NextButton->x() + wizard->NextButton->width() + 7, wizard->SaveButton->x());
    EXPECT_EQ(wizard->BackButton->x() + wizard->BackButton->width() + 7, wizard->NextButton->x());
  }
  // A size hint of 60 would give a width of 75, and a hint of 90 would give 90.
  EXPECT_EQ(wizard->NextButton->width(), std::max(75, wizard->NextButton->sizeHint().width()))
      << "a shorter caption narrows it again, to 75 at least";
}

TEST_F(EditWizardTest, NextValidatesThePageLeftAndBackNeverDoes) {
  auto wizard = Open(3);
  wizard->FormNextActionExecute();
  wizard->FormNextActionExecute();
  EXPECT_EQ(wizard->Validated, (TCallLog{"tabYear", "tabClerk"}));
  // This error lies ready in the rules, so a Back that validated or reported errors would show a
  // message or add a third entry to Validated.
  Rules.GetValidateErrors().Add("assessmentyearid=Please enter a valid year.");
  wizard->FormBackActionExecute();
  EXPECT_EQ(wizard->PageControl->currentIndex(), 1);
  EXPECT_EQ(wizard->Validated.size(), 2u);
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(EditWizardTest, ARefusedPageStaysAndFinishSaves) {
  auto wizard = Open(2);
  Dialogs.QueueMessageAnswer(mrOk);
  wizard->edtYear->setFocus();
  wizard->edtYear->setText("12");
  // The refused move goes through the action and the accepted one through the button, so both ways
  // into Next are covered.
  wizard->FormNextAction->trigger();
  QApplication::processEvents();
  EXPECT_EQ(wizard->PageControl->currentIndex(), 0);
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
  wizard->edtYear->setText("1999");
  wizard->NextButton->click();
  EXPECT_EQ(wizard->PageControl->currentIndex(), 1);
  wizard->SaveButton->click();
  EXPECT_EQ(Row.GetAssessmentyearid(), 1999);
  // The wizard does not override the update hooks to log them, so the rules' save is the one entry
  // to expect.
  EXPECT_EQ(Log, (TCallLog{"save"}));
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

}  // namespace

/*
 * Checks the text prompts and the "not implemented" notice by answering each modal dialog from a
 * script. The prompt functions block until their dialog closes, so the answerer is set up first;
 * it types, presses a button or key, and only then does the call return a result to compare.
 * Widgets are found by object name, which makes those names part of what the tests rely on.
 */
#include "ui/widgets/input_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "foundation/services/dialogs/message_dialogs.h"
#include "support/ui/widgets/qt_test_support.h"

namespace {

using InputDialogs = QtUiTest;

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; a
// missing box is recorded and null comes back.
QLineEdit* EditOf(QWidget* dialog) {
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit"));
  EXPECT_NE(edit, nullptr);
  return edit;
}

TEST_F(InputDialogs, InputBoxGivesTheTextForOKAndNothingForCancelOrTheCloseBox) {
  const struct {
    const char* name;
    TMsgDlgButtons buttons;
    std::function<void(QWidget*)> close;
    std::string result;
  } cases[] = {
      {"OK", {mbOK, mbCancel}, [](QWidget* d) { ButtonNamed(d, "OK")->click(); }, "Paid in person"},
      {"Return presses OK",
       {mbOK, mbCancel},
       [](QWidget* d) { QTest::keyClick(EditOf(d), Qt::Key_Return); },
       "Paid in person"},
      {"Cancel", {mbOK, mbCancel}, [](QWidget* d) { ButtonNamed(d, "Cancel")->click(); }, ""},
      {"Escape presses Cancel", {mbOK, mbCancel}, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, ""},
      {"close box", {mbOK}, [](QWidget* d) { d->close(); }, ""},
      {"Return presses Yes",
       {mbYes, mbNo},
       [](QWidget* d) { QTest::keyClick(EditOf(d), Qt::Key_Return); },
       "Paid in person"},
      {"Escape presses No", {mbYes, mbNo}, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, ""},
      {"YesToAll", {mbYesToAll, mbNoToAll}, [](QWidget* d) { ButtonNamed(d, "YesToAll")->click(); }, "Paid in person"},
      {"Retry", {mbAbort, mbRetry}, [](QWidget* d) { QTest::keyClick(EditOf(d), Qt::Key_Return); }, ""},
  };
  // OK, Yes and YesToAll hand back the text. Return also closes the Abort and Retry box, but the
  // text is dropped, so a default button alone is not enough to get a result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs while InputBox is still waiting, which is the only time the dialog's contents can be
    // checked.
    TModalAnswerer answerer({[&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle().toStdString(), "Report Notation");
      auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("Message"));
      ASSERT_NE(prompt, nullptr);
      EXPECT_EQ(prompt->text().toStdString(),
                "If you would like to add a notation to this report, please enter it now.");
      QLineEdit* edit = EditOf(dialog);
      EXPECT_TRUE(edit->text().isEmpty());
      EXPECT_EQ(edit->maxLength(), 255);
      // Typed in every case before closing, so an empty result comes from the way the box was
      // closed and not from an empty edit box.
      QTest::keyClicks(edit, QStringLiteral("Paid in person"));
      c.close(dialog);
    }});
    EXPECT_EQ(InputBox("Report Notation", "If you would like to add a notation to this report, please enter it now.",
                       c.buttons, "N"),
              c.result);
    EXPECT_TRUE(answerer.Done());
  }
}

TEST_F(InputDialogs, EscapeDoesNothingWithoutCancelOrNo) {
  // Starts false, so the check at the end also fails if the answerer never runs.
  bool stillShowing = false;
  TModalAnswerer answerer({[&](QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);
    stillShowing = dialog->isVisible();
    // Typing after Escape shows that the box still takes input and that its text reaches the
    // caller.
    QTest::keyClicks(EditOf(dialog), QStringLiteral("kept"));
    ButtonNamed(dialog, "OK")->click();
  }});
  EXPECT_EQ(InputBox("Notation", "Enter it", {mbOK}, "Y"), "kept");
  EXPECT_TRUE(stillShowing);
}

TEST_F(InputDialogs, HelpDoesNotCloseTheInputBox) {
  bool stillShowing = false;
  TModalAnswerer answerer({[&](QWidget* dialog) {
    ButtonNamed(dialog, "Help")->click();
    // Read right after the Help click, before Cancel closes the box and would hide the difference.
    stillShowing = dialog->isVisible();
    ButtonNamed(dialog, "Cancel")->click();
  }});
  EXPECT_EQ(InputBox("Notation", "Enter it", {mbOK, mbCancel, mbHelp}, "N"), "");
  EXPECT_TRUE(stillShowing);
}

TEST_F(InputDialogs, InputQueryEditsTheValueOnlyOnOK) {
  // Passed by reference as both the starting text and the result, so the same variable serves both
  // calls and must come through the cancelled one untouched.
  std::string value = "Winter bills";
  TModalAnswerer answerer({[](QWidget* dialog) {
                             QLineEdit* edit = EditOf(dialog);
                             EXPECT_EQ(edit->text().toStdString(), "Winter bills");
                             // The starting text opens fully selected, so typing replaces it.
                             // Without the selection the second dialog would yield both texts
                             // joined instead of "Summer bills".
                             EXPECT_EQ(edit->selectedText().toStdString(), "Winter bills");
                             QTest::keyClicks(edit, QStringLiteral("Summer bills"));  // replaces the selection
                             QTest::keyClick(dialog, Qt::Key_Escape);
                           },
                           [](QWidget* dialog) {
                             QTest::keyClicks(EditOf(dialog), QStringLiteral("Summer bills"));
                             ButtonNamed(dialog, "OK")->click();
                           }});
  EXPECT_FALSE(QorInputQuery("Save Filter", "Filter name", value));
  EXPECT_EQ(value, "Winter bills");
  EXPECT_TRUE(QorInputQuery("Save Filter", "Filter name", value));
  EXPECT_EQ(value, "Summer bills");
}

TEST_F(InputDialogs, PasswordQueryHidesWhatIsTypedAndGivesItBack) {
  std::string password;
  TModalAnswerer answerer({[](QWidget* dialog) {
    QLineEdit* edit = EditOf(dialog);
    // Only the display is masked; the caller still gets the plain text typed.
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, QStringLiteral("s3cret"));
    ButtonNamed(dialog, "OK")->click();
  }});
  EXPECT_TRUE(QorPasswordQuery("Log In", "Password", password));
  EXPECT_EQ(password, "s3cret");
}

TEST_F(InputDialogs, NotImplementedNamesTheFeatureUnderItsOwnCaption) {
  TModalAnswerer answerer({[](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Not Implemented");
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    // The feature name is put in front of a fixed sentence, so callers pass just the name.
    EXPECT_EQ(box->text().toStdString(),
              "DQ Export is not functional at this time.  Contact Mavrel for implementation schedule.");
    // Return presses the box's default button, which closes it and lets the call below finish.
    QTest::keyClick(dialog, Qt::Key_Return);
  }});
  NotImplementedMsg("DQ Export");
}

}  // namespace

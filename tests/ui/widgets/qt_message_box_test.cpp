/*
 * Checks the program's message dialogs by calling its own functions, which return only when their
 * modal box is closed. A TModalAnswerer made before the call holds the actions to run while a box
 * shows. An action copies what it sees into locals of the test and presses a button, and the test
 * compares the copies after the call has returned. Where an action list has several entries, they
 * are used up in order, across boxes or within one.
 */
#include "ui/widgets/qt_message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "support/ui/widgets/qt_test_support.h"

namespace {

using MessageBox = QtUiTest;

// A dialog of another class is reported as a failure and gives a null pointer.
QMessageBox* AsMessageBox(QWidget* dialog) {
  auto* box = qobject_cast<QMessageBox*>(dialog);
  EXPECT_NE(box, nullptr);
  return box;
}

// The object names of the box's buttons, in the order of the button table.
std::string ButtonNames(QMessageBox* box) {
  // The order comes from the list below and not from the layout, which differs between platforms,
  // so the result can be compared with a fixed string.
  std::string names;
  for (const char* name :
       {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"}) {
    if (box->findChild<QPushButton*>(QString::fromLatin1(name)) == nullptr) continue;
    if (!names.empty()) names += ",";
    names += name;
  }
  return names;
}

// Escape gives Cancel where there is one, else No, and OK when that is the only button. Return
// gives Yes or OK, and Retry among Abort, Retry and Ignore.
TEST_F(MessageBox, CaptionButtonsAndResultFollowTheTypeAndThePressedButton) {
  const struct {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    // The word is matched against the two keys first; anything else is looked up as a button's
    // object name.
    const char* press;  // a button's name, or "Escape" / "Return"
    TModalResult result;
    const char* caption;
    const char* names;
  } cases[] = {
      {mtWarning, {mbOK}, "Escape", mrOk, "Warning", "OK"},
      {mtError, {mbOK}, "Return", mrOk, "Error", "OK"},
      {mtInformation, {mbOK, mbCancel}, "Escape", mrCancel, "Information", "OK,Cancel"},
      {mtInformation, {mbOK, mbCancel}, "Return", mrOk, "Information", "OK,Cancel"},
      {mtConfirmation, {mbYes, mbNo}, "Escape", mrNo, "Confirm", "Yes,No"},
      {mtConfirmation, {mbYes, mbNo}, "Return", mrYes, "Confirm", "Yes,No"},
      {mtConfirmation, {mbYes, mbNo, mbCancel}, "No", mrNo, "Confirm", "Yes,No,Cancel"},
      {mtConfirmation, {mbYes, mbNo, mbCancel}, "Escape", mrCancel, "Confirm", "Yes,No,Cancel"},
      {mtError, {mbAbort, mbRetry, mbIgnore}, "Return", mrRetry, "Error", "Abort,Retry,Ignore"},
      {mtError, {mbAbort, mbRetry, mbIgnore}, "Abort", mrAbort, "Error", "Abort,Retry,Ignore"},
      {mtError, {mbAbort, mbRetry, mbIgnore}, "Ignore", mrIgnore, "Error", "Abort,Retry,Ignore"},
      {mtCustom, {mbAll, mbNoToAll, mbYesToAll}, "All", mrAll, "QV", "All,NoToAll,YesToAll"},
      {mtCustom, {mbAll, mbNoToAll, mbYesToAll}, "NoToAll", mrNoToAll, "QV", "All,NoToAll,YesToAll"},
      {mtCustom, {mbAll, mbNoToAll, mbYesToAll}, "YesToAll", mrYesToAll, "QV", "All,NoToAll,YesToAll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.names + " " + c.press);
    // Declared outside the action because the box is gone by the time MsgDlg returns.
    QString caption;
    std::string names;
    TModalAnswerer answerer({[&](QWidget* dialog) {
      QMessageBox* box = AsMessageBox(dialog);
      caption = box->windowTitle();
      names = ButtonNames(box);
      const std::string press = c.press;
      if (press == "Escape")
        QTest::keyClick(box, Qt::Key_Escape);
      else if (press == "Return")
        QTest::keyClick(box, Qt::Key_Return);
      else
        ButtonNamed(box, c.press)->click();
    }});
    EXPECT_EQ(MsgDlg("Message", c.type, c.buttons, 0), c.result);
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(caption.toStdString(), c.caption);
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(MessageBox, ButtonCaptionsCarryTheirMnemonics) {
  std::vector<std::string> captions;
  TModalAnswerer answerer({[&](QWidget* dialog) {
    // The captions are collected in this order, which the expected list below repeats.
    for (const char* name : {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll"})
      captions.push_back(ButtonNamed(dialog, name)->text().toStdString());
    ButtonNamed(dialog, "OK")->click();
  }});
  MsgDlg("Every button", mtCustom,
         {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll}, 0);
  // The letter after an ampersand works with Alt. "No to All" takes its o because "No" already has
  // the N, while OK and Cancel carry none.
  EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All",
                                                "N&o to All", "Yes to &All"}));
}

// Left to Qt::AutoText, the box would take the tags in this text for markup and show "Inc" in
// bold. User data such as a name must come out letter for letter.
TEST_F(MessageBox, TextShowsAsItIsNeverAsMarkup) {
  QString text;
  // Starts as the value that must not come back, so the last check passes only if the action has
  // read the box.
  Qt::TextFormat format = Qt::AutoText;
  TModalAnswerer answerer({[&](QWidget* dialog) {
    QMessageBox* box = AsMessageBox(dialog);
    text = box->text();
    format = box->textFormat();
    ButtonNamed(box, "OK")->click();
  }});
  MsgDlg("Smith & Jones <b>Inc</b>", mtInformation, {mbOK}, 0);
  EXPECT_EQ(text.toStdString(), "Smith & Jones <b>Inc</b>");
  EXPECT_EQ(format, Qt::PlainText);
}

// A long message is shown whole within the screen: a path longer than a line
// broken into lines, a message taller than the screen with the whole of it
// under the details.
TEST_F(MessageBox, ALongMessageFitsTheScreenAndLosesNothing) {
  // 237 characters without a space, so wrapping at words cannot break it.
  const QString path = QStringLiteral("C:\\") + QString(230, QLatin1Char('x')) + QStringLiteral(".txt");
  QStringList many;
  for (int i = 1; i <= 60; ++i) many << QStringLiteral("Parcel %1 refused.").arg(i);
  const struct {
    QString message;
    // True when the message is too tall for the screen and the whole of it must be found under the
    // details.
    bool details;
  } cases[] = {{QStringLiteral("Unable to locate report ") + path, false}, {many.join(QLatin1Char('\n')), true}};
  for (const auto& c : cases) {
    QSize size;
    QString shown, details;
    TModalAnswerer answerer({[&](QWidget* dialog) {
      QMessageBox* box = AsMessageBox(dialog);
      size = box->frameGeometry().size();
      shown = box->text();
      details = box->detailedText();
      ButtonNamed(box, "OK")->click();
    }});
    MsgDlg(c.message.toStdString(), mtError, {mbOK}, 0);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
    QString joined = shown;
    // The box puts line breaks of its own into the path, so they are taken out of both texts
    // before comparing; what remains must match character for character.
    joined.remove(QLatin1Char('\n'));
    if (c.details) {
      // What the box itself shows of a tall message is left open here; only the details must hold
      // all 60 lines.
      EXPECT_EQ(details, c.message);
    } else {
      EXPECT_TRUE(details.isEmpty());
      EXPECT_EQ(joined, QString(c.message).remove(QLatin1Char('\n'))) << "every character shown";
    }
  }
}

// Both actions meet the same box. The second can find its Cancel button only because Help did not
// close it, and the result is that of Cancel.
TEST_F(MessageBox, HelpLeavesTheBoxShowing) {
  TModalAnswerer answerer({[](QWidget* dialog) { ButtonNamed(dialog, "Help")->click(); },
                           [](QWidget* dialog) { ButtonNamed(dialog, "Cancel")->click(); }});
  EXPECT_EQ(MsgDlg("Need help?", mtConfirmation, {mbOK, mbCancel, mbHelp}, 12), mrCancel);
  EXPECT_TRUE(answerer.Done());
}

TEST_F(MessageBox, PlacedAtTheGivenPosition) {
  QPoint where;
  TModalAnswerer answerer({[&](QWidget* dialog) {
    where = dialog->pos();
    ButtonNamed(dialog, "OK")->click();
  }});
  // For a window, pos() includes the frame, so 40 and 30 place the outer corner and not the
  // contents.
  MsgDlgPosHelp("Here", mtInformation, {mbOK}, 0, 40, 30, "");
  EXPECT_EQ(where, QPoint(40, 30));
}

// The last argument is the key under which the choice is kept. Once switched off, a call with that
// key returns the default passed to it, here mrNo, without showing a box, even though the clerk
// pressed Yes the first time.
TEST_F(MessageBox, OptionalMessageSwitchedOffStaysOff) {
  QString checkCaption;
  TModalAnswerer answerer({[&](QWidget* dialog) {
    auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("chkDoNotShowAgain"));
    ASSERT_NE(check, nullptr);
    checkCaption = check->text();
    // The box must start unticked, so a message is silenced only by a deliberate act.
    EXPECT_FALSE(check->isChecked());
    check->setChecked(true);
    ButtonNamed(dialog, "Yes")->click();
  }});
  EXPECT_EQ(OptionalMsgDlg("Print every receipt?", mtConfirmation, {mbYes, mbNo}, 0, mrNo, "PrintReceipts"), mrYes);
  EXPECT_TRUE(answerer.Done());
  EXPECT_EQ(checkCaption.toStdString(), "Do not show this message again");
  EXPECT_FALSE(ShowOptionalMessage("PrintReceipts"));

  // Nothing shows any more (the answerer has no action left and would fail).
  EXPECT_EQ(OptionalMsgDlg("Print every receipt?", mtConfirmation, {mbYes, mbNo}, 0, mrNo, "PrintReceipts"), mrNo);
  // The part after "@@" names the same key, so this warning counts as confirmed without a box and
  // the result is empty.
  EXPECT_EQ(ConfirmOptionalWarnings("Amount@@PrintReceipts=Large payment"), "");
}

// The leading question mark makes the error one that may be overridden. No returns the text
// without the mark, so the error stands; Yes returns an empty string, so there is no error left.
TEST_F(MessageBox, WarningIsConfirmedWithTheProceedQuestion) {
  QString text;
  QString caption;
  TModalAnswerer answerer({[&](QWidget* dialog) {
                             QMessageBox* box = AsMessageBox(dialog);
                             text = box->text();
                             caption = box->windowTitle();
                             ButtonNamed(box, "No")->click();
                           },
                           [](QWidget* dialog) { ButtonNamed(dialog, "Yes")->click(); }});
  EXPECT_EQ(UserConfirmError("?Name=Check this"), "Name=Check this");
  EXPECT_EQ(text.toStdString(), "Check this\r\n\r\nDo you wish to proceed?");
  EXPECT_EQ(caption.toStdString(), "Warning");
  EXPECT_EQ(UserConfirmError("?Name=Check this"), "");
}

TEST_F(MessageBox, DefaultCursorWhileTheBoxShows) {
  HourglassCursor();
  // A marker that is neither null nor a real cursor and is never followed. Were the action not to
  // run, the check for nullptr would fail instead of passing by chance.
  const QCursor* during = reinterpret_cast<const QCursor*>(1);
  TModalAnswerer answerer({[&](QWidget* dialog) {
    during = QApplication::overrideCursor();
    ButtonNamed(dialog, "OK")->click();
  }});
  MsgWarning("Busy");
  EXPECT_EQ(during, nullptr);
  // The wait cursor set before the box is back once it closes, and a single PopCursor then removes
  // it, so the box has left the cursor stack as it found it.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  PopCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

namespace {

// Without a named default, Return on a Yes and No box gives Yes, as the table of cases above
// shows. Here DefaultButton moves it to No, which suits questions where a hasty Return must not go
// ahead.
TEST_F(MessageBox, ReturnPressesTheDefaultButtonTheRequestNames) {
  TModalAnswerer answerer({[](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }});
  TMessageDialogRequest request;
  request.Message = "Post the adjustments?";
  request.DialogType = mtWarning;
  request.Buttons = TMsgDlgButtons{mbYes, mbNo};
  request.Caption = "Inquiry";
  request.DefaultButton = mbNo;
  EXPECT_EQ(DialogService().ShowMessageDialog(request).Result, mrNo);
  EXPECT_TRUE(answerer.Done());
}

}  // namespace

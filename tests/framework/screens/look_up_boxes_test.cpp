/*
 * Runs one set of tests over six box set-ups, five built as TTestQORComboBox and one as TIncCombo.
 * The fixture installs its own dialog service, clears the exception handler and builds a dialog
 * with the box between two edits, then tabs into the box. Tests type or click through helpers that
 * hide which class is in use, and call BackToDialog before they check where the focus went after a
 * list or message. Messages are closed and recorded by a timer, because a modal one would
 * otherwise hold up the test.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <vector>

#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_dialog_service.h"

// Every kind of look-up box, in a modal dialog over a main window, worked
// with key and mouse events as a clerk works it: only leaving a box with a
// text that names none of its items is refused, and the refusal's message
// belongs to the dialog.
namespace {

struct TBoxKind {
  // Labels the form row and, with spaces and hyphens replaced, names the test.
  const char* Name;
  // The items as text and key.
  std::vector<std::pair<const char*, const char*>> Items;
  // May differ from the item in case: "eagle" must find "Eagle", and "h" must find "H - HOMESTEAD
  // MILLAGE".
  const char* ListedCode;  // typed, names the item below
  // Counted from 0 in Items.
  int ListedItem;
  // Matches no item in full, though it may begin like one: "Sx" shares its first letter with
  // "Smith".
  const char* UnlistedCode;
  // The screen's refusal; empty: the box puts back its text without one.
  const char* Refusal;
  // Makes SetUp build a TIncCombo, which gets no refusal check on exit.
  bool Incremental = false;
};

const TBoxKind BoxKinds[] = {
    {"key-value combo",
     {{"Apple", "A"}, {"Eagle", "E"}, {"Walnut", "W"}},
     "eagle",
     1,
     "Pear",
     InvalidComboRecordMessage},
    {"incremental combo", {{"Smith", "1"}, {"Smithers", "2"}, {"Snow", "3"}}, "Snow", 2, "Sx", "", true},
    {"tax period",
     {{"W24", "W24"}, {"S24", "S24"}, {"W23", "W23"}},
     "s24",
     1,
     "X99",
     "This is not a valid tax period. Please enter a valid record from the drop down."},
    {"tax unit",
     {{"010", "010"}, {"020", "020"}, {"100", "100"}},
     "010",
     0,
     "999",
     "This is not a valid tax unit. Please enter a valid record from the drop down."},
    {"authority",
     {{"COUNTY", "COUNTY"}, {"SCHOOL", "SCHOOL"}, {"TOWNSHIP", "TOWNSHIP"}},
     "county",
     0,
     "CITY",
     "This is not a valid authority code. Please enter a valid record from the drop down."},
    {"calculation method",
     {{"M - MILLAGE ON TAXABLE VALUE", "M"}, {"H - HOMESTEAD MILLAGE", "H"}, {"F - FLAT FEE", "F"}},
     "h",
     1,
     "Z",
     "This is not a valid calculation method. Please enter a valid record from the drop down."},
};

// The messages shown while it lives, each answered with OK.
class TMessageWatch {
 public:
  // Owner is the message's parent widget, read while the message was open; it is compared, not
  // used.
  struct TShown {
    std::string Text;
    QWidget* Owner;
  };

  TMessageWatch() {
    // The timer also fires inside the event loop a modal message runs, so it can answer while the
    // code that showed the message is still waiting.
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      // Text and owner are read before accept, since the box may be gone once its caller goes on.
      Shown.push_back({ToLatin1(box->text()), box->parentWidget()});
      box->accept();
    });
    FTimer.start();
  }

  std::vector<TShown> Shown;

 private:
  // Declared after Shown and so destroyed before it; no tick can reach a list that is gone.
  QTimer FTimer;
};

class LookUpBoxesTest : public ::testing::TestWithParam<TBoxKind> {
 protected:
  void SetUp() override {
    // Both setters hand back what was installed before, and TearDown puts it back.
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHandler = SetApplicationExceptionHandler(nullptr);
    Main.resize(1280, 720);
    Dialogs.SetMainWindow(&Main);
    ShowActive(&Main);
    Dialog = new QDialog(&Main);
    // Modal but opened with show, which returns at once, so the test itself can go on sending
    // events.
    Dialog->setWindowModality(Qt::ApplicationModal);
    auto* form = new QFormLayout(Dialog);
    Before = new QLineEdit(Dialog);
    form->addRow("Before", Before);
    const TBoxKind& kind = GetParam();
    if (kind.Incremental) {
      Inc = new TIncCombo(Dialog);
      Inc->SetStyle(csIncSearchEdit);
      TStringList items;
      // Texts and keys are added in step, so the same index in both lists belongs to one item.
      for (const auto& [text, key] : kind.Items) {
        items.Add(text);
        Inc->KeyList().Add(key);
      }
      Inc->SetItems(items);
      Box = Inc;
    } else {
      Combo = new TTestQORComboBox(Dialog);
      for (const auto& [text, key] : kind.Items) Combo->AddItemValuePair(text, key);
      // A Qt combo selects the first item added to it; this clears that choice so the box starts
      // empty.
      Combo->setCurrentIndex(-1);
      const std::string refusal = kind.Refusal;
      // The check runs whenever the box reports its exit, and the lambda keeps its own copy of the
      // refusal text.
      QObject::connect(Combo, &TQorKeyValueComboBase::OnExit, Combo,
                       [this, refusal] { IsComboBoxValid(Combo, refusal); });
      Box = Combo;
    }
    form->addRow(kind.Name, Box);
    After = new QLineEdit(Dialog);
    form->addRow("After", After);
    Dialog->resize(400, 200);
    Dialog->show();
    BackToDialog();
    // The box is entered by Tab from the edit before it, so its entry handling runs as it would
    // for a user.
    Before->setFocus();
    QTest::keyClick(Before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Box);
  }

  void TearDown() override {
    // Deleted first, while the test's dialog service is still installed and the main window that
    // is its parent still lives.
    delete Dialog;
    SetApplicationExceptionHandler(FPreviousHandler);
    SetDialogService(FPreviousDialogs);
  }

  // Keys go where the focus is: the box, or its open list.
  static void Type(const QString& text) {
    // The focus is looked up again for each character, because the first one may open the list and
    // move the focus there.
    for (const QChar character : text) QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
  }
  static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  bool ListShown() const { return Inc != nullptr ? Inc->DroppedDown() : Combo->view()->isVisible(); }

  // A plain combo has no separate button to aim at, so the click goes 6 pixels in from its right
  // edge, at half its height.
  void ClickArrow() {
    if (Inc != nullptr)
      QTest::mouseClick(Inc->Button(), Qt::LeftButton);
    else
      QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(Combo->width() - 6, Combo->height() / 2));
  }

  // The window system gives the dialog back its activation when a list or
  // a message closes; the offscreen platform does not.
  void BackToDialog() {
    // Lets pending events run first, so that a closing list or message is out of the way before
    // the active window is compared.
    QTest::qWait(1);
    if (QApplication::activeWindow() != Dialog) {
      QApplication::setActiveWindow(Dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog));
    }
  }

  std::string Text() const { return ToLatin1(Inc != nullptr ? Inc->text() : Combo->currentText()); }
  // Both classes give -1 or an index from 0, so tests can compare it with ListedItem.
  int Selected() const { return Inc != nullptr ? Inc->ItemIndex() : Combo->currentIndex(); }

  TQtDialogService Dialogs;
  QWidget Main;
  QDialog* Dialog = nullptr;
  QLineEdit* Before = nullptr;
  QWidget* Box = nullptr;
  TTestQORComboBox* Combo = nullptr;
  TIncCombo* Inc = nullptr;
  QLineEdit* After = nullptr;
  TMessageWatch Messages;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FPreviousHandler;
};

TEST_P(LookUpBoxesTest, TheArrowOfAnEmptyBoxOpensItsList) {
  ClickArrow();
  EXPECT_TRUE(ListShown());
  Press(Qt::Key_Escape);
  BackToDialog();
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(QApplication::focusWidget(), Box);
}

TEST_P(LookUpBoxesTest, TypingTheFirstLetterRaisesNothing) {
  Type(QString::fromLatin1(GetParam().ListedCode).left(1));
  QTest::qWait(5);
  EXPECT_TRUE(Messages.Shown.empty());
  // Typing may open the list, and then the focus may rightly be there and not in the box.
  EXPECT_TRUE(QApplication::focusWidget() == Box || ListShown());
  // Types the rest, "agle" after "e", to show that a half-typed code has not broken the entry.
  Type(QString::fromLatin1(GetParam().ListedCode).mid(1));
  EXPECT_TRUE(Messages.Shown.empty());
}

TEST_P(LookUpBoxesTest, ATypedListedCodeSelectsItsItem) {
  Type(GetParam().ListedCode);
  Press(Qt::Key_Tab);
  BackToDialog();
  // The message text is read just when the check fails, and then there is a first message to read.
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
  EXPECT_EQ(Selected(), GetParam().ListedItem);
  // The box must show the item's own text and not what was typed: "h" ends as "H - HOMESTEAD
  // MILLAGE".
  EXPECT_EQ(Text(), GetParam().Items[static_cast<size_t>(GetParam().ListedItem)].first);
  EXPECT_EQ(QApplication::focusWidget(), After);
}

TEST_P(LookUpBoxesTest, LeavingWithAnUnlistedCodeIsRefusedOnceInFrontOfTheDialog) {
  Type(GetParam().UnlistedCode);
  Press(Qt::Key_Tab);
  BackToDialog();
  if (*GetParam().Refusal == '\0') {
    // The incremental box puts back the text it had on entry.
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Text(), "");
    return;
  }
  // Exactly one message: a second would mean that handing the focus back set off the check again.
  // The entries below can be read once this holds.
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, GetParam().Refusal);
  EXPECT_EQ(Messages.Shown[0].Owner, Dialog) << "the message must belong to the dialog, not the main window";
  // The refused text is cleared and the focus is back in the box, so After never keeps it.
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(QApplication::focusWidget(), Box);
  EXPECT_TRUE(Dialog->isVisible());
}

TEST_P(LookUpBoxesTest, AnItemPickedWithTheMouseStaysTheFirstTime) {
  ClickArrow();
  ASSERT_TRUE(ListShown());
  if (Inc != nullptr) {
    QTableWidget* list = Inc->List();
    // Row 1, column 0 is the second item, the same one the other branch clicks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
  } else {
    // The list takes no release as a choice for a double-click time after
    // it opened (a coarse timer: up to a twentieth later).
    QTest::qWait(QApplication::doubleClickInterval() * 6 / 5);
    QAbstractItemView* view = Combo->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
  }
  BackToDialog();
  EXPECT_EQ(Selected(), 1);
  // The choice is checked before and after this Tab, since leaving runs the exit check, which must
  // not undo it.
  Press(Qt::Key_Tab);
  EXPECT_TRUE(Messages.Shown.empty());
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Text(), GetParam().Items[1].first);
  EXPECT_EQ(QApplication::focusWidget(), After);
}

TEST_P(LookUpBoxesTest, AClickIntoAChosenItemThenTypingStartsANewChoice) {
  if (Inc != nullptr) GTEST_SKIP() << "the incremental box selects its text on every entry";
  Combo->setCurrentIndex(2);
  Before->setFocus();
  // The click lands at the right end of the edit, past a short text, where plain typing would add
  // to it. For the tax unit, "100" must give way to "010" and not become "100010".
  QTest::mouseClick(Combo->lineEdit(), Qt::LeftButton, {}, QPoint(Combo->lineEdit()->width() - 2, 5));
  QTest::qWait(1);
  Type(GetParam().ListedCode);
  Press(Qt::Key_Tab);
  BackToDialog();
  EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
  EXPECT_EQ(Selected(), GetParam().ListedItem);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LookUpBoxesTest, ::testing::ValuesIn(BoxKinds),
                         [](const ::testing::TestParamInfo<TBoxKind>& info) {
                           // GoogleTest allows letters, digits and underscores in these names, so
                           // "key-value combo" becomes "key_value_combo".
                           std::string name = info.param.Name;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

}  // namespace

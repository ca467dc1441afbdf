/*
 * Small stub forms and plain Qt widgets are driven through the shared screen helpers, and the
 * visible result is compared with fixed expectations. A counting form supplies the read-only edit,
 * the editable edit and the known size that the form tests lean on, and a derived form adds a
 * refusal for the permission lookup. The remaining tests build their widgets locally and call free
 * routines for dates, grid lookups, list boxes and combos. Several of them run a table of cases
 * through one widget, so that widget is brought back to a known state or the routine must leave it
 * unchanged. Tests that depend on showing or focus need the form shown and the event queue run
 * first.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/control_routines.h"
#include "framework/screens/enabler.h"
#include "ground/values/string_list.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/secondary_form.h"

namespace {

// A dialog of a few edits that counts its start-up and update actions.
class TCountingForm : public TQorSecondaryForm {
 public:
  // The size set at the end is what the first test treats as the design size. First is read-only
  // and Second is not, and the tab order test depends on that difference.
  TCountingForm() {
    FormCreate();
    auto* layout = new QVBoxLayout(this);
    First = new QLineEdit(this);
    First->setObjectName("edtFirst");
    First->setReadOnly(true);
    Second = new QLineEdit(this);
    Second->setObjectName("edtSecond");
    layout->addWidget(First);
    layout->addWidget(Second);
    resize(300, 120);
  }
  QLineEdit* First;
  QLineEdit* Second;
  int Startups = 0;
  int Updates = 0;

 protected:
  // Counts first and then forwards, so the inherited start-up work still runs in the tests.
  void FormStartupActionExecute() override {
    ++Startups;
    TQorSecondaryForm::FormStartupActionExecute();
  }
  void FormUpdateUI() override { ++Updates; }
};

TEST(CustomForm, StartsUpOnceAfterShowingAndKeepsItsDesignSize) {
  TCountingForm form;
  QApplication::processEvents();
  EXPECT_EQ(form.Startups, 0) << "not before it shows";
  ShowActive(&form);
  QApplication::processEvents();
  // The second showing must not start the form again, so both counters are still expected to be 1
  // after it.
  form.hide();
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.Startups, 1);
  EXPECT_EQ(form.Updates, 1);
  // Asking for 100 by 50 leaves 300 by 120, because the size given in the constructor acts as a
  // lower bound.
  form.resize(100, 50);
  EXPECT_EQ(form.size(), QSize(300, 120)) << "no smaller than the design size";
}

TEST(CustomForm, AlignedRightOfAControlAtTheScreenEdgeStaysOnScreen) {
  const QRect screen = QApplication::primaryScreen()->geometry();
  QWidget anchor;
  // The anchor ends one pixel short of the screen's right edge, so a form 300 wide cannot fit
  // beside it and has to be moved back to stay visible.
  anchor.setGeometry(screen.right() - 100, screen.top() + 50, 100, 80);
  anchor.show();
  TCountingForm form;
  form.show();
  form.AlignAgainst(4 + 2, &anchor);
  const QRect placed = form.frameGeometry();
  EXPECT_LE(placed.right(), screen.right());
  EXPECT_EQ(placed.top(), anchor.frameGeometry().top()) << "top edges aligned";

  anchor.setGeometry(screen.left() + 400, screen.top() + 300, 100, 80);
  form.AlignAgainst(1 + 8, &anchor);
  // QRect::right() is left + width - 1, so the added 1 gives the first pixel past the form, which
  // must be where the anchor starts.
  EXPECT_EQ(form.frameGeometry().right() + 1, anchor.frameGeometry().left()) << "left of it";
  EXPECT_EQ(form.frameGeometry().bottom(), anchor.frameGeometry().bottom()) << "bottom edges aligned";
}

// A form class that needs a right the user lacks.
class TRestrictedForm : public TCountingForm {
 public:
  // Static, so it hides the inherited answer instead of overriding it. The registration must
  // therefore be given this class's own function.
  static bool Permits() { return false; }
};

TEST(SecondaryForm, EachFormClassAnswersWhetherItMayBeOpened) {
  const TFormClassRegistration open(
      "TCountingForm", [] { return std::make_unique<TCountingForm>(); }, &TCountingForm::Permits);
  const TFormClassRegistration restricted(
      "TRestrictedForm", [] { return std::make_unique<TRestrictedForm>(); }, &TRestrictedForm::Permits);
  EXPECT_TRUE(FormClassPermits("TCountingForm"));
  EXPECT_FALSE(FormClassPermits("TRestrictedForm"));
  EXPECT_FALSE(FormClassPermits("TNoSuchForm"));
  // Menus name some classes in another case than the class itself.
  EXPECT_TRUE(FormClassRegistered("TRESTRICTEDFORM"));
  // False is also the answer for an unknown name, so the check above, which finds the class under
  // another case, is what makes this a real refusal.
  EXPECT_FALSE(FormClassPermits("trestrictedform"));
  EXPECT_NE(CreateFormOfClass("tcountingForm"), nullptr);
  EXPECT_FALSE(FormClassRegistered("TCountingForms"));
}

TEST(SecondaryForm, TabOrderSkipsReadOnlyControlsOnlyWhenAsked) {
  TCountingForm form;
  ShowActive(&form);
  // With the flag off the read-only edit counts as a stop too, giving two. Once the flag is set,
  // Second is the sole entry.
  EXPECT_EQ(form.GetTabOrderList().size(), 2u);
  form.SkipReadOnlyTabStops = true;
  EXPECT_EQ(form.GetTabOrderList(), std::vector<QWidget*>{form.Second});
  form.FocusFirstActiveControl();
  EXPECT_EQ(QApplication::focusWidget(), form.Second) << "read-only controls never get the first focus";
}

TEST(Enabler, APanelStaysAsItIsWhileItsEditTurnsReadOnlyAndItsLabelDisabled) {
  QWidget form;
  auto* panel = new QFrame(&form);
  auto* edit = new QLineEdit(panel);
  auto* label = new QLabel("Owner", panel);
  // Read before the call, so that it can be compared with the colour after disabling.
  const QColor labelColour = label->palette().color(QPalette::Active, QPalette::Base);
  Enabler().SetEnabled(panel, false);
  EXPECT_TRUE(panel->isEnabled());
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(edit->isEnabled()) << "still scrolls and copies";
  // The read-only edit takes the application's button colour as its background, while the label's
  // own base colour stays untouched.
  EXPECT_EQ(edit->palette().color(QPalette::Base), QPalette().color(QPalette::Button));
  EXPECT_FALSE(label->isEnabled());
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::Base), labelColour);
  Enabler().SetEnabled(panel, true);
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_TRUE(label->isEnabled());
}

// Each case gives the input, the verdict and the text handed back. Valid input is rewritten, so
// "DEC 25 5" becomes 12/25/2005 and "jan 5 99" becomes 01/05/1999. Refused input comes back
// unchanged, and the error text is empty exactly when the date is valid.
TEST(ControlRoutines, TypedDatesAreCheckedAndWrittenInTheShortDateFormat) {
  struct Case {
    const char* input;
    bool valid;
    const char* output;
  } cases[] = {
      {"12-25-05", true, "12/25/2005"},  // no month name: the numeric rule
      {"25 DEC 05", true, "12/25/2005"},   {"DEC 25 5", true, "12/25/2005"},
      {"jan 5 99", true, "01/05/1999"},  // the same 100-year window as numeric years
      {"1.5.99", true, "01/05/1999"},      {"FEB 30 2006", false, "FEB 30 2006"},
      {"13/45/2006", false, "13/45/2006"},
  };
  for (const Case& c : cases) {
    std::string output, error;
    EXPECT_EQ(IsValidDate(c.input, output, error), c.valid) << c.input;
    EXPECT_EQ(output, c.output) << c.input;
    EXPECT_EQ(error.empty(), c.valid) << c.input;
  }
  std::string output, error;
  IsValidDate("FEB 30 2006", output, error);
  EXPECT_EQ(error,
            "FEB 30 2006 is not a valid date.  Please enter a valid date in mm/dd/yy, mm.dd.yy, mm-dd-yy, mm/dd, "
            "mm.dd, mm-dd, m.d, m/d or m-d format.");
}

TEST(ControlRoutines, ACodeAlreadyInAnotherRowOfTheEditGridIsFound) {
  TQORTestGridListViewv3 grid;
  for (const char* code : {"CASH", "CHK", "cash"}) new QTreeWidgetItem(&grid, QStringList{QString::fromLatin1(code)});
  // Row 1, holding CHK, becomes the row being edited and is left out of the search, so looking for
  // CHK gives -1. With case ignored, "CaSh" matches rows 0 and 2 and the first one is returned.
  grid.setCurrentItem(grid.topLevelItem(1));
  struct Case {
    const char* value;
    bool ignoreCase;
    int row;
  } cases[] = {
      {"CASH", false, 0}, {"cash", false, 2}, {"CaSh", true, 0}, {"CHK", false, -1},  // the selected row itself
      {"chk", true, -1},  {"EPAY", true, -1}, {"", true, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValueinQORGrid(c.value, &grid, c.ignoreCase), c.row) << c.value;
  EXPECT_EQ(IsValueinQORGrid("CASH", nullptr, true), -1);
}

TEST(ControlRoutines, ListBoxItemsAreQuotedSafelyForInLists) {
  QListWidget list;
  // Without multiple selection, selecting row 1 would drop row 0 and the two-item case could not
  // be set up.
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  list.addItems({"A", "B", "O'BRIEN"});
  struct Case {
    std::vector<int> selected;
    bool all;
    const char* text;
    int count;
  } cases[] = {
      {{0, 1}, false, "'A','B'", 2},
      {{2}, false, "'O''BRIEN'", 1},
      {{}, true, "'A','B','O''BRIEN'", 3},
      {{}, false, "", 0},
  };
  for (const Case& c : cases) {
    UnSelectListBox(&list);
    for (int row : c.selected) list.item(row)->setSelected(true);
    std::string text;
    // Starts at -1 so that the case with nothing selected proves a count of 0 is really written.
    int count = -1;
    GetListBoxItems(&list, ",", "'", text, count, nullptr, c.all);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(count, c.count);
  }
  TStringList keys{"1", "2", "3"};
  // The last case left nothing selected, so row 1 is the sole choice. With a key list the result
  // is the key at the same index, "2", and not the caption "B".
  list.item(1)->setSelected(true);
  std::string text;
  int count = 0;
  GetListBoxItems(&list, ",", "", text, count, &keys, false);
  EXPECT_EQ(text, "2");
}

TEST(ControlRoutines, AComboTextThatIsNoItemIsRefusedAndRestored) {
  QComboBox combo;
  combo.setEditable(true);
  AddItemValuePair(&combo, "Cash", "1");
  AddItemValuePair(&combo, "Check", "2");
  combo.setEditText("Chek");
  try {
    // "Chek" matches no item, so the call throws, and the combo goes back to the item with key
    // "2", which is "Check".
    IsComboBoxValid(&combo, "", "2");
    ADD_FAILURE() << "no error";
  } catch (const EValidationException& error) {
    EXPECT_STREQ(error.what(), "This is not a valid record. Please enter a valid record from the drop down.");
  }
  EXPECT_EQ(combo.currentText(), "Check");
  EXPECT_EQ(KeyValueForComboBox(&combo), "2");
  combo.setEditText("");
  // Empty text does not throw here. For IsComboBoxValueValid the flag decides whether empty text
  // passes.
  EXPECT_NO_THROW(IsComboBoxValid(&combo, "Pick a method."));
  EXPECT_FALSE(IsComboBoxValueValid(&combo, false));
  EXPECT_TRUE(IsComboBoxValueValid(&combo, true));
  // No item has key "9", so the text stays empty and no other item is picked.
  SetComboKeyValue(&combo, "9");
  EXPECT_EQ(combo.currentText(), "");
}

}  // namespace

/*
 * Checks that the contents of a form's controls can be saved as NAME=value lines and put back. The
 * fixture builds the dialog; a test fills it, takes the lines with Save, changes the controls or
 * the lines, and calls Restore. Names are written in upper case, and both directions walk the same
 * Form, so a control is matched by its object name.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ground/values/string_list.h"
#include "support/ui/widgets/qt_test_support.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/screen_contents.h"

namespace {

// A filter dialog: a tab of criteria, a group box with a list and a radio
// group, and a check box on the form itself.
class ScreenContentsTest : public QtUiTest {
 protected:
  // The lines are expected in the order in which the controls are made here, so moving one changes
  // the texts and indexes the tests compare.
  void SetUp() override {
    QtUiTest::SetUp();
    auto* tabs = new QTabWidget(&Form);
    auto* page = new QWidget;
    tabs->addTab(page, "Criteria");
    Owner = Named(new QLineEdit(page), "edtOwner");
    Amount = Named(new TQORCurrencyEdit(page), "edtMinAmount");
    auto* group = new QGroupBox(&Form);
    Units = Named(new QListWidget(group), "lbUnits");
    Units->setSelectionMode(QAbstractItemView::MultiSelection);
    // The comma and the quotes in these items make the saved list need quoting.
    Units->addItems({"Ada, City", "Bath", "Say \"Hi\"", "Zeeland"});
    Order = Named(new TQorRadioGroup(group), "rgOrder");
    Order->SetItems(TStringList{"Name", "Parcel"});
    Paid = Named(new TTestQorCheckBoxv3("Paid", &Form), "chkPaid");
  }

  // Hands the control back with its own type, so that making, naming and storing it fit in one
  // statement.
  template <class T>
  T* Named(T* control, const char* name) {
    control->setObjectName(name);
    return control;
  }

  TStringList Save() {
    TStringList lines;
    TQorGetScreenContents().GetScreenContents(lines, &Form);
    return lines;
  }

  void Restore(const TStringList& lines) { TQorSetScreenContents().SetScreenContents(lines, &Form); }

  QWidget Form;
  QLineEdit* Owner = nullptr;
  TQORCurrencyEdit* Amount = nullptr;
  QListWidget* Units = nullptr;
  TQorRadioGroup* Order = nullptr;
  TTestQorCheckBoxv3* Paid = nullptr;
};

TEST_F(ScreenContentsTest, RoundTripsAForm) {
  // The second equals sign belongs to the value: a line is split at its first one.
  Owner->setText("Smith=Jones");
  Amount->setText("$12.50");
  Units->item(0)->setSelected(true);
  Units->item(2)->setSelected(true);
  Order->SetItemIndex(1);
  Paid->setChecked(true);
  const TStringList lines = Save();
  // Selected items are quoted, with a comma after the last one too, and inner quotes are doubled:
  // Say "Hi" becomes "Say ""Hi""",.
  EXPECT_EQ(lines.Text(),
            "EDTOWNER=Smith=Jones\r\nEDTMINAMOUNT=$12.50\r\nLBUNITS=\"Ada, City\",\"Say \"\"Hi\"\"\",\r\n"
            "RGORDER=1\r\nCHKPAID=TRUE\r\n");

  // Wiping the controls first makes sure that what is checked below came from the lines.
  Owner->clear();
  Amount->clear();
  Units->clearSelection();
  Order->SetItemIndex(-1);
  Paid->setChecked(false);
  Restore(lines);
  EXPECT_EQ(Owner->text(), "Smith=Jones");
  EXPECT_EQ(Amount->text(), "$12.50");
  EXPECT_TRUE(Units->item(0)->isSelected());
  EXPECT_FALSE(Units->item(1)->isSelected());
  EXPECT_TRUE(Units->item(2)->isSelected());
  EXPECT_EQ(Order->ItemIndex(), 1);
  EXPECT_TRUE(Paid->isChecked());
}

TEST_F(ScreenContentsTest, ReadOnlyFirstVersionButtonsKeepTheirStateAndTheirPanelsGiveNoLine) {
  auto* mailed = Named(new TTestQorCheckBox("Mailed", &Form), "chkMailed");
  auto* walkIn = Named(new TTestQorRadioButton("Walk-in", &Form), "rbWalkIn");
  mailed->setChecked(true);
  mailed->SetReadOnly(true);
  walkIn->SetReadOnly(true);
  TStringList lines = Save();
  EXPECT_EQ(lines.Values("CHKMAILED"), "TRUE");
  EXPECT_EQ(lines.Values("RBWALKIN"), "FALSE");
  // A control without a name would give a line with an empty name; none may appear.
  EXPECT_EQ(lines.IndexOfName(""), -1) << lines.Text();
  lines.SetValue("CHKMAILED", "false");
  lines.SetValue("RBWALKIN", "t");
  // Read-only stops the user, not the restore: both buttons change here.
  Restore(lines);
  EXPECT_FALSE(mailed->isChecked());
  EXPECT_TRUE(walkIn->isChecked());
}

TEST_F(ScreenContentsTest, AccentedTextsKeepTheProgramsLatin1) {
  Units->addItem(QStringLiteral(u"M\u00DCLLER, J\u00D6RG"));
  Owner->setText(QStringLiteral(u"Caf\u00E9"));
  Units->item(4)->setSelected(true);
  const TStringList lines = Save();
  // One byte for the accented letter, E9, where UTF-8 would have two.
  EXPECT_EQ(lines.Values("EDTOWNER"), "Caf\xE9");
  EXPECT_EQ(lines.Values("LBUNITS"), "\"M\xDCLLER, J\xD6RG\",");
  Owner->clear();
  Units->clearSelection();
  Restore(lines);
  EXPECT_EQ(Owner->text(), QStringLiteral(u"Caf\u00E9"));
  EXPECT_TRUE(Units->item(4)->isSelected());
}

TEST_F(ScreenContentsTest, MissingLinesRestoreAsEmptyValues) {
  Owner->setText("x");
  Order->SetItemIndex(-1);
  EXPECT_EQ(Save().Values("RGORDER"), "-1");
  Units->item(1)->setSelected(true);
  Paid->setChecked(true);
  Restore(TStringList{});
  EXPECT_EQ(Owner->text(), "");
  // A missing line gives index 0, the first choice, while no choice at all has to be saved as -1,
  // as the line above shows.
  EXPECT_EQ(Order->ItemIndex(), 0);
  EXPECT_FALSE(Paid->isChecked());
  EXPECT_TRUE(Units->item(1)->isSelected());  // an empty value deselects nothing
  Restore(TStringList{"RGORDER=-1"});
  EXPECT_EQ(Order->ItemIndex(), -1);
}

TEST_F(ScreenContentsTest, CheckBoxesReadTrueInAnyCase) {
  const std::pair<const char*, bool> cases[] = {{"t", true},  {"T", true},    {"true", true}, {"TRUE", true},
                                                {"1", false}, {"yes", false}, {"", false},    {"TRUEX", false}};
  for (auto [value, checked] : cases) {
    // Starting from the opposite state, a restore that did nothing would fail.
    Paid->setChecked(!checked);
    // The name is in lower case here, so finding the line does not depend on case either.
    Restore(TStringList{std::string("chkpaid=") + value});
    EXPECT_EQ(Paid->isChecked(), checked) << value;
  }
}

TEST_F(ScreenContentsTest, ControlsOfOneNameBothReadTheFirstLine) {
  auto* second = Named(new QLineEdit(&Form), "edtOwner");
  Owner->setText("first");
  second->setText("second");
  const TStringList lines = Save();
  EXPECT_EQ(lines.Values("EDTOWNER"), "first");
  EXPECT_EQ(lines.IndexOf("EDTOWNER=second"), 5);
  Owner->clear();
  second->clear();
  Restore(lines);
  EXPECT_EQ(Owner->text(), "first");
  EXPECT_EQ(second->text(), "first");
}

}  // namespace

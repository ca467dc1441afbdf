/*
 * Runs a setter over one form holding many kinds of control and checks the state each kind ends in
 * when the form is made read-only, made editable again or cleared. The fixture builds and shows
 * the form but adds nothing to the setter's ignore list, so a test that wants the ignored frame
 * spared adds it first. Some tests put grids or a rich edit on the form after it is shown. The
 * last test uses the plain form fixture, building and deleting its own radio buttons for each
 * combination.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <tuple>
#include <vector>

#include "controls_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/row_edit_grid.h"
#include "ui/controls/screen_contents.h"

namespace {

// A record form holding one control of every kind the setter knows, some in
// a panel, some in a group box, one panel hidden and one ignored.
class EditModeSetterTest : public ControlsFormTest {
 protected:
  // The form is shown last, once the controls exist, so that they come up with it and checks on
  // isVisible() mean something; a child created later stays hidden until it is shown itself.
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(420, 520);
    auto* layout = new QVBoxLayout(&Form);
    auto* fields = new QGroupBox("Agent", &Form);
    auto* form = new QFormLayout(fields);
    Name = Named<QLineEdit>(new QLineEdit(fields), "edtName");
    Amount = Named<TQORCurrencyEdit>(new TQORCurrencyEdit(fields), "edtAmount");
    Amount3 = Named<TQORTestCurrencyEditv3>(new TQORTestCurrencyEditv3(fields), "edtFee");
    Date = Named<TQORCalendarEdit>(new TQORCalendarEdit(fields), "edtDate");
    Combo = Named<TIncCombo>(new TIncCombo(fields), "cbxFormat");
    KeyCombo = Named<TQORComboBox>(new TQORComboBox(fields), "cbxState");
    form->addRow("Name", Name);
    form->addRow("Amount", Amount);
    form->addRow("Fee", Amount3);
    form->addRow("Date", Date);
    form->addRow("Format", Combo);
    form->addRow("State", KeyCombo);
    layout->addWidget(fields);

    auto* panel = new TQorPanel(&Form);
    auto* panelLayout = new QVBoxLayout(panel);
    Check3 = Named<TTestQorCheckBoxv3>(new TTestQorCheckBoxv3("Active", panel), "chkActive");
    Check1 = Named<TTestQorCheckBox>(new TTestQorCheckBox("Mailed", panel), "chkMailed");
    Radio1 = Named<TTestQorRadioButton>(new TTestQorRadioButton("Walk-in", panel), "rbWalkIn");
    Plain = Named<QCheckBox>(new QCheckBox("Refunds", panel), "chkRefunds");
    Group = Named<TQorRadioGroup>(new TQorRadioGroup(panel), "rgKind");
    Group->SetItems(TStringList{"Escrow", "Lock box"});
    Group->setMinimumHeight(60);
    Save = Named<QPushButton>(new QPushButton("&Save", panel), "btnSave");
    for (QWidget* w : std::initializer_list<QWidget*>{Check3, Check1, Radio1, Plain, Group, Save})
      panelLayout->addWidget(w);
    layout->addWidget(panel);

    // Hidden explicitly before the form is shown, so showing the form leaves it hidden, and kept
    // out of the layout. Its edit tells a walk over all controls from one over visible controls
    // only.
    Hidden = new QWidget(&Form);
    HiddenEdit = new QLineEdit(Hidden);
    Hidden->hide();
    // Only a plain frame until a test puts it on Setter.IgnoreList. The edit inside shows whether
    // ignoring a container also spares what it contains.
    Ignored = new QFrame(&Form);
    IgnoredEdit = new QLineEdit(Ignored);
    layout->addWidget(Ignored);
    Rollout = new TQORRollout("Agents", &Form);
    layout->addWidget(Rollout);
    ShowForm();
  }

  template <class T>
  T* Named(T* control, const char* name) {
    control->setObjectName(name);
    return control;
  }

  // Each first-version button with its read-only state and caption panel.
  std::vector<std::tuple<QAbstractButton*, bool, QLabel*>> FirstVersions() const {
    // The read-only flags are copied when this is called, so it has to be called again after each
    // change of mode; a list kept from before would still carry the old flags.
    return {{Check1, Check1->ReadOnly(), Check1->CaptionPanel()}, {Radio1, Radio1->ReadOnly(), Radio1->CaptionPanel()}};
  }

  // Writes the picture beside the test program. A failed ASSERT returns from this helper only, so
  // the calling test goes on.
  void SaveShot(const char* file) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + file;
    ASSERT_TRUE(Form.grab().save(path)) << path.toStdString();
  }

  TQorSetControlEditMode Setter;
  QLineEdit* Name = nullptr;
  TQORCurrencyEdit* Amount = nullptr;
  TQORTestCurrencyEditv3* Amount3 = nullptr;
  TQORCalendarEdit* Date = nullptr;
  TIncCombo* Combo = nullptr;
  TQORComboBox* KeyCombo = nullptr;
  TTestQorCheckBoxv3* Check3 = nullptr;
  TTestQorCheckBox* Check1 = nullptr;
  TTestQorRadioButton* Radio1 = nullptr;
  QCheckBox* Plain = nullptr;
  TQorRadioGroup* Group = nullptr;
  QPushButton* Save = nullptr;
  QWidget* Hidden = nullptr;
  QLineEdit* HiddenEdit = nullptr;
  QFrame* Ignored = nullptr;
  QLineEdit* IgnoredEdit = nullptr;
  TQORRollout* Rollout = nullptr;
};

// Controls refuse input in two ways here: some are disabled, others stay enabled and carry a
// read-only flag. The checks keep the two apart, then go back to editable to see both undone.
TEST_F(EditModeSetterTest, ReadOnlyFormRefusesInputButStaysReadable) {
  Name->setText("First Escrow");
  Setter.IgnoreList.push_back(Ignored);
  Setter.SetControls(&Form, false);

  EXPECT_FALSE(Amount->isEnabled());
  EXPECT_EQ(Amount->DisabledColor(), QColor(0xDD, 0xDD, 0xDD));
  EXPECT_FALSE(Date->isEnabled());
  EXPECT_EQ(Date->DisabledColor(), Setter.ReadOnlyColor);
  EXPECT_FALSE(Amount3->isEnabled());
  EXPECT_TRUE(Name->isEnabled());
  EXPECT_TRUE(Name->isReadOnly());
  EXPECT_EQ(Name->palette().color(QPalette::Base), Setter.ReadOnlyColor);
  EXPECT_TRUE(Combo->isReadOnly());
  EXPECT_FALSE(KeyCombo->isEnabled());
  EXPECT_TRUE(Check3->isEnabled());
  EXPECT_TRUE(Check3->ReadOnly());
  // The first versions disable themselves under their caption panels.
  for (auto [button, readOnly, panel] : FirstVersions()) {
    EXPECT_TRUE(readOnly) << button->objectName().toStdString();
    EXPECT_FALSE(button->isEnabled());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
  }
  EXPECT_FALSE(Plain->isEnabled());
  EXPECT_FALSE(Group->GroupEnabled());
  // The rollout goes the other way round: enabled while the form is read-only, disabled once it is
  // editable.
  EXPECT_TRUE(Rollout->isEnabled());
  EXPECT_TRUE(HiddenEdit->isReadOnly());  // a hidden panel is walked
  // The list names the frame, not this edit, so an ignored container takes its children out of the
  // walk with it.
  EXPECT_FALSE(IgnoredEdit->isReadOnly());

  Name->setFocus();
  QTest::keyClicks(Name, "xyz");
  EXPECT_EQ(Name->text(), "First Escrow");
  SaveShot("edit_mode_read_only.png");

  Setter.SetControls(&Form, true);
  EXPECT_TRUE(Amount->isEnabled());
  EXPECT_FALSE(Name->isReadOnly());
  EXPECT_EQ(Name->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_FALSE(Check3->ReadOnly());
  for (auto [button, readOnly, panel] : FirstVersions()) {
    EXPECT_FALSE(readOnly) << button->objectName().toStdString();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(panel->isVisible());
  }
  EXPECT_TRUE(Plain->isEnabled());
  EXPECT_TRUE(Group->GroupEnabled());
  EXPECT_FALSE(Rollout->isEnabled());
  SaveShot("edit_mode_editable.png");
}

TEST_F(EditModeSetterTest, VisibleOnlySkipsHiddenControls) {
  // The third argument limits the walk to visible controls. Name, on the same form, shows that the
  // walk did take place.
  Setter.SetControls(&Form, false, true);
  EXPECT_FALSE(HiddenEdit->isReadOnly());
  EXPECT_TRUE(Name->isReadOnly());
}

TEST_F(EditModeSetterTest, ClearingEmptiesValuesOutsideTheIgnoreList) {
  Name->setText("x");
  Amount->setText("$5.00");
  Check3->setChecked(true);
  Check1->setChecked(true);
  Radio1->setChecked(true);
  Plain->setChecked(true);
  Group->SetItemIndex(1);
  IgnoredEdit->setText("kept");
  Setter.IgnoreList.push_back(Ignored);
  Setter.ClearControls(&Form);
  EXPECT_EQ(Name->text(), "");
  EXPECT_EQ(Amount->text(), "");
  EXPECT_FALSE(Check3->isChecked());
  EXPECT_FALSE(Check1->isChecked());
  EXPECT_FALSE(Radio1->isChecked());
  EXPECT_FALSE(Plain->isChecked());
  EXPECT_EQ(Group->ItemIndex(), -1);
  EXPECT_EQ(IgnoredEdit->text(), "kept");
}

TEST_F(EditModeSetterTest, RowGridsFollowTheModeAndGetARowWhenShown) {
  auto* shown = new TQORGrid(&Form);
  auto* hiddenGrid = new TQORGrid(Hidden);
  for (auto* grid : {shown, hiddenGrid}) {
    grid->Columns[0].Caption = "Code";
    grid->Columns[0].Width = 60;
    grid->ColumnCount = 1;
  }
  // A widget added to a form already on screen stays hidden until shown. The other grid gets no
  // such call, as it is meant to stay hidden.
  shown->show();
  Setter.ClearControls(&Form);
  // Clearing leaves the visible grid with one row to type in and gives the hidden one none. The
  // editor at row 0 used below belongs to this row.
  EXPECT_EQ(shown->RowCount(), 1);
  EXPECT_EQ(hiddenGrid->RowCount(), 0);
  Setter.SetControls(&Form, false);
  EXPECT_EQ(shown->Mode(), mReadOnly);
  EXPECT_FALSE(shown->Editor(0, 0)->isEnabled());
  Setter.SetControls(&Form, true);
  EXPECT_EQ(shown->Mode(), mEdit);
  EXPECT_TRUE(shown->Editor(0, 0)->isEnabled());
}

// A read-only grid shows its combo editors' text in the inactive-caption
// colour, also when a value is loaded into it while read-only; editable
// again, in the window-text colour until the text changes.
TEST_F(EditModeSetterTest, ReadOnlyGridCombosShowTheirTextInTheInactiveCaptionColour) {
  auto* grid = new TQORGrid(&Form);
  grid->Columns[0].Caption = "Kind";
  grid->Columns[0].ColumnType = ctCombo;
  grid->Columns[0].Width = 80;
  for (const char* item : {"REAL", "PERS"}) grid->Columns[0].PickList.Add(item);
  grid->ColumnCount = 1;
  grid->show();
  grid->AddRow();
  auto* combo = qobject_cast<TQORTestEditGridComboBox*>(grid->Editor(0, 0));
  ASSERT_NE(combo, nullptr);
  // Reads the palette anew at each call and names the colour group, since a disabled editor paints
  // from the disabled group and an enabled one does not.
  const auto text = [combo](QPalette::ColorGroup group) { return combo->palette().color(group, QPalette::Text); };
  Setter.SetControls(&Form, false);
  ASSERT_EQ(grid->Mode(), mReadOnly);
  for (auto group : {QPalette::Active, QPalette::Disabled}) EXPECT_EQ(text(group), QColor(0xBF, 0xCD, 0xDB)) << group;
  // Goes to PERS first, so that loading REAL is a real change of text and the colour has to
  // survive it.
  combo->setCurrentIndex(1);
  combo->SetText("REAL");
  EXPECT_EQ(text(QPalette::Disabled), QColor(0xBF, 0xCD, 0xDB)) << "loaded while read-only";
  Setter.SetControls(&Form, true);
  EXPECT_EQ(text(QPalette::Active), QApplication::palette().color(QPalette::WindowText));
  combo->setCurrentIndex(-1);
  EXPECT_EQ(text(QPalette::Active), QColor(Qt::lightGray));
}

TEST_F(EditModeSetterTest, ButtonsAndBandedGrids) {
  Setter.SetButtonControls(&Form, false);
  EXPECT_FALSE(Save->isEnabled());
  EXPECT_FALSE(Group->GroupEnabled());
  EXPECT_TRUE(Plain->isEnabled());

  TQorBandedTableView view;
  Setter.SetBandedTableViewGridControl(&view, true, true, false);
  EXPECT_EQ(view.ShowEditButtons, TQorBandedTableView::gsebForFocusedRecord);
  EXPECT_TRUE(view.Editing());
  EXPECT_TRUE(view.Appending && view.Inserting && view.NewItemRowVisible && view.CancelOnExit);
  EXPECT_FALSE(view.Deleting);
  // The last two arguments are true, yet editing, appending and deleting all end up off: a false
  // first flag overrides them.
  Setter.SetBandedTableViewGridControl(&view, false, true, true);
  EXPECT_FALSE(view.Editing() || view.Appending || view.Deleting || view.ImmediateEditor || view.NewItemRowVisible);
}

// A rich edit is disabled while read-only, keeps its own background, and
// keeps its text when the form is cleared.
TEST_F(EditModeSetterTest, RichEditsAreDisabledWhileReadOnlyAndKeepTheirText) {
  auto* letter = new QTextEdit(&Form);
  letter->setPlainText("Dear owner");
  // Taken before the mode changes, and from the active group by name, because a disabled widget
  // would otherwise answer with its disabled colours.
  const QColor base = letter->palette().color(QPalette::Active, QPalette::Base);
  Setter.SetControls(&Form, false);
  EXPECT_FALSE(letter->isEnabled());
  EXPECT_TRUE(letter->isReadOnly());
  EXPECT_EQ(letter->palette().color(QPalette::Active, QPalette::Base), base);
  Setter.SetControls(&Form, true);
  EXPECT_TRUE(letter->isEnabled());
  EXPECT_FALSE(letter->isReadOnly());
  Setter.ClearControls(&Form);
  EXPECT_EQ(letter->toPlainText(), "Dear owner");
}

// A checked radio button with siblings in its group box (or in an exclusive
// button group) is unchecked by clearing and by restoring "FALSE", leaving
// none of the group checked; the group stays exclusive afterwards.
TEST_F(ControlsFormTest, CheckedRadioButtonsWithSiblingsAreUnchecked) {
  using Make = std::function<QRadioButton*(const QString&, QWidget*)>;
  const std::vector<std::pair<const char*, Make>> kinds = {
      {"plain", [](const QString& c, QWidget* p) { return new QRadioButton(c, p); }},
      {"first version", [](const QString& c, QWidget* p) { return new TTestQorRadioButton(c, p); }},
      {"third version", [](const QString& c, QWidget* p) { return new TTestQorRadioButtonv3(c, p); }},
  };
  const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> roads = {
      {"clear", [](QWidget* form) { TQorSetControlEditMode().ClearControls(form); }},
      {"restore",
       [](QWidget* form) {
         // The entries give the names in capitals while the buttons are called rbA and rbB, so
         // restoring has to match names whatever their case.
         TQorSetScreenContents().SetScreenContents(TStringList{"RBA=FALSE", "RBB=FALSE"}, form);
       }},
  };
  auto* layout = new QVBoxLayout(&Form);
  ShowForm();
  for (const auto& [kind, make] : kinds) {
    for (const auto& [road, apply] : roads) {
      for (bool buttonGroup : {false, true}) {
        SCOPED_TRACE(std::string(kind) + ", " + road + (buttonGroup ? ", button group" : ", group box"));
        auto* box = new QGroupBox("Pay", &Form);
        auto* boxLayout = new QVBoxLayout(box);
        QRadioButton* a = make("A", box);
        QRadioButton* b = make("B", box);
        a->setObjectName("rbA");
        b->setObjectName("rbB");
        boxLayout->addWidget(a);
        boxLayout->addWidget(b);
        QButtonGroup* group = nullptr;
        // Without a button group, radio buttons with the same parent exclude one another by
        // themselves; with one, the group does it. Both forms of exclusiveness are tried.
        if (buttonGroup) {
          group = new QButtonGroup(box);
          group->addButton(a);
          group->addButton(b);
        }
        layout->addWidget(box);
        box->show();
        // Qt ignores setChecked(false) on the checked button of an exclusive set, so b would stay
        // checked if it were merely told to uncheck.
        b->setChecked(true);
        apply(&Form);
        EXPECT_FALSE(a->isChecked());
        EXPECT_FALSE(b->isChecked());
        // Checking b after a must uncheck a again, which happens only if the buttons still exclude
        // one another after the unchecking.
        a->setChecked(true);
        b->setChecked(true);
        EXPECT_FALSE(a->isChecked()) << "no longer exclusive";
        EXPECT_TRUE(!group || group->exclusive());
        // Takes both buttons and the group with it, as the box owns them; otherwise the next round
        // would find two sets of buttons named rbA and rbB.
        delete box;
      }
    }
  }
}

}  // namespace

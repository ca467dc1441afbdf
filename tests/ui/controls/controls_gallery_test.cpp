/*
 * Puts the program's own controls on one form in two columns, works them by keyboard and saves
 * pictures of the form and its pop-ups. SetUp calls Fill once for each column, then turns the
 * second read-only, so both start from the same values. Messages go to a scripted dialog service,
 * which needs an answer queued before each refusal. The tests read the controls back through the
 * two column records.
 */
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "controls_test_support.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/date_texts.h"
#include "ui/controls/bevel_button.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/popup_calculator.h"
#include "ui/controls/popup_calendar.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// Every control twice: editable on the left, read-only on the right, placed
// as a clerk's form places them.
class ControlsGallery : public ControlsFormTest {
 protected:
  // Holds plain pointers into one column. The controls belong to their Qt parent, so copying the
  // record copies no control and it has nothing to free.
  struct TColumn {
    TTestQORComboBox* Combo = nullptr;
    TQORComboBox* KeyCombo = nullptr;
    TIncCombo* IncCombo = nullptr;
    TQORTestCurrencyEditv3* Amount = nullptr;
    TQORCurrencyEdit* Total = nullptr;
    TQORCalendarEdit* Date = nullptr;
    TTestQorCheckBoxv3* Check = nullptr;
    TTestQorRadioButtonv3* Radio = nullptr;
    TTestQorCheckBox* OldCheck = nullptr;
    TTestQorRadioButton* OldRadio = nullptr;
    TQorRadioGroup* Group = nullptr;
  };

  void SetUp() override {
    ControlsFormTest::SetUp();
    FPrevious = SetDialogService(&Scripted);
    Form.setWindowTitle("Own controls");
    auto* outer = new QVBoxLayout(&Form);
    auto* rollout = new TQORRollout("&List (Left-Click this header or press Alt-L to expand the list)", &Form);
    auto* list = new QVBoxLayout(rollout->Content());
    list->addWidget(new QLabel("Rows of a list go here.", rollout->Content()));
    outer->addWidget(rollout);
    auto* panel = new TQorPanel(&Form);
    panel->setMinimumHeight(420);
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(new QLabel("Editable", panel), 0, 1);
    grid->addWidget(new QLabel("Read-only", panel), 0, 2);
    const char* captions[] = {"Tax unit",        "Payment method",     "Report",      "Amount",
                              "Total",           "Payment date",       "Check box",   "Radio button",
                              "First check box", "First radio button", "Receipt type"};
    // The eleven captions must keep the order of the controls array in Fill. Rows are shifted by
    // one because row 0 holds the column headings.
    for (int row = 0; row < 11; ++row) grid->addWidget(new QLabel(captions[row], panel), row + 1, 0);
    Editable = Fill(panel, grid, 1);
    ReadOnly = Fill(panel, grid, 2);
    auto* bevel = new TQorBevel(&Form);
    bevel->SetShape(bsTopLine);
    bevel->setFixedHeight(4);
    outer->addWidget(bevel);
    auto* ok = new TQorButton("OK", &Form);
    ok->SetBorderWidth(2);
    outer->addWidget(ok, 0, Qt::AlignRight);
    // Comes after both columns are filled, so the values are already in place when the controls
    // are locked.
    MakeReadOnly(ReadOnly);
    Form.resize(560, 640);
    ShowForm();
  }

  void TearDown() override {
    SetDialogService(FPrevious);
    ControlsFormTest::TearDown();
  }

  // Creation order matters as well as grid order: Tab goes from Amount to Total to Date because
  // they are made in that sequence, and the keyboard test counts on it.
  TColumn Fill(QWidget* panel, QGridLayout* grid, int column) {
    TColumn c;
    c.Combo = new TTestQORComboBox(panel);
    // Only the first entry names std::pair; the braces after it take their type from that one.
    for (const auto& [unit, key] : {std::pair{"Ada Township", "01"}, {"Bath Township", "02"}, {"City of Clare", "03"}})
      c.Combo->AddItemValuePair(unit, key);
    // Chooses by key, not by position: "02" shows Bath Township, the text the keyboard test
    // expects in the read-only column.
    c.Combo->SetKeyValue("02");
    c.KeyCombo = new TQORComboBox(panel);
    c.KeyCombo->SetStyle(csDropDownList);
    for (const char* method : {"Cash", "Check", "Credit card"}) c.KeyCombo->AddItem(method);
    c.KeyCombo->SetItemIndex(1);
    c.IncCombo = new TIncCombo(panel);
    c.IncCombo->SetItems(TStringList{"Smith\tJohn", "Smithers\tAnn", "Snow\tMary"});
    c.IncCombo->SetItemIndex(0);
    c.Amount = new TQORTestCurrencyEditv3(panel);
    // Raw currency counts ten-thousandths, so 12345000 is 1,234.50 and the total below, -4500000,
    // is -450.00.
    c.Amount->SetCurrencyValue(Currency::FromRaw(12345000));
    c.Total = new TQORCurrencyEdit(panel);
    c.Total->SetCurrencyValue(Currency::FromRaw(-4500000));
    c.Total->SetShowButton(false);
    c.Date = new TQORCalendarEdit(panel);
    c.Date->SetDate(EncodeDate(2007, 1, 5));
    c.Check = new TTestQorCheckBoxv3("Paid in full", panel);
    c.Check->setChecked(true);
    c.Radio = new TTestQorRadioButtonv3("Escrow", panel);
    // Both columns share one parent, and auto-exclusive buttons under one parent uncheck each
    // other. With this off, the radio buttons of both columns can stay checked.
    c.Radio->setAutoExclusive(false);
    c.Radio->setChecked(true);
    c.OldCheck = new TTestQorCheckBox("Mailed", panel);
    c.OldCheck->setChecked(true);
    c.OldRadio = new TTestQorRadioButton("Walk-in", panel);
    c.OldRadio->setAutoExclusive(false);
    c.OldRadio->setChecked(true);
    c.Group = new TQorRadioGroup(panel);
    c.Group->SetColumns(2);
    c.Group->SetCaption("Type");
    c.Group->SetItems(TStringList{"Regular", "Split", "Other"});
    c.Group->SetItemIndex(0);
    c.Group->setMinimumSize(200, 70);
    QWidget* controls[] = {c.Combo, c.KeyCombo, c.IncCombo, c.Amount,   c.Total, c.Date,
                           c.Check, c.Radio,    c.OldCheck, c.OldRadio, c.Group};
    for (int row = 0; row < 11; ++row) grid->addWidget(controls[row], row + 1, column);
    return c;
  }

  // Read-only is reached in different ways: the combos, check boxes and radio buttons have a
  // switch of their own, while the amount, total and date edits and the radio group are disabled.
  static void MakeReadOnly(const TColumn& c) {
    c.Combo->SetReadOnly(true);
    c.KeyCombo->SetReadOnly(true);
    c.IncCombo->setReadOnly(true);
    // The casts give the three edits one common type, which the braced list needs.
    for (TQorComboEdit* edit : {static_cast<TQorComboEdit*>(c.Amount), static_cast<TQorComboEdit*>(c.Total),
                                static_cast<TQorComboEdit*>(c.Date)}) {
      // Sets the colours for the disabled state from the ordinary button and window text colours,
      // so the value isn't drawn in the palette's dimmed text.
      edit->SetDisabledColor(edit->palette().color(QPalette::Button));
      edit->SetDisabledTextColor(edit->palette().color(QPalette::WindowText));
      edit->setEnabled(false);
    }
    c.Check->SetReadOnly(true);
    c.Radio->SetReadOnly(true);
    c.OldCheck->SetReadOnly(true);
    c.OldRadio->SetReadOnly(true);
    c.Group->SetEnabled(false);
  }

  // Beside the test program, for review.
  void Save(QWidget* widget, const char* file) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + file;
    // The file extension decides the picture format. A failed ASSERT leaves only this helper, so
    // the calling test carries on.
    ASSERT_TRUE(widget->grab().save(path)) << path.toStdString();
  }

  TScriptedDialogService Scripted;
  TColumn Editable;
  TColumn ReadOnly;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(ControlsGallery, NewUserWorksTheFormWithTheKeyboard) {
  // A letter in an amount refuses it in words, the focus staying; amounts come back formatted.
  Scripted.QueueMessageAnswer(mrOk);
  // The box lets the letter be typed; the refusal comes on leaving. The second try replaces the
  // whole text and gets through, which moves the focus to Total.
  Editable.Amount->setFocus();
  Editable.Amount->selectAll();
  QTest::keyClicks(Editable.Amount, "12a34.5");
  QTest::keyClick(Editable.Amount, Qt::Key_Tab);
  QTest::qWait(20);
  ASSERT_EQ(Scripted.Messages().size(), 1u);
  EXPECT_EQ(Scripted.Messages()[0].Message, InvalidDollarAmountMessage("12a34.5"));
  EXPECT_TRUE(Editable.Amount->hasFocus());
  Editable.Amount->selectAll();
  QTest::keyClicks(Editable.Amount, "1234.5");
  QTest::keyClick(Editable.Amount, Qt::Key_Tab);
  EXPECT_EQ(Editable.Amount->Text(), "$1,234.50");
  EXPECT_TRUE(Editable.Total->hasFocus());
  // Total is left unchanged, so its negative value passes and the focus arrives at Date.
  QTest::keyClick(Editable.Total, Qt::Key_Tab);

  // A loose date comes back in the short format.
  ASSERT_TRUE(Editable.Date->hasFocus());
  Editable.Date->selectAll();
  QTest::keyClicks(Editable.Date, "jan 5 07");
  QTest::keyClick(Editable.Date, Qt::Key_Tab);
  EXPECT_EQ(Editable.Date->Text(), "01/05/2007");

  // A wrong date gives the message and keeps the focus.
  Scripted.QueueMessageAnswer(mrOk);
  Editable.Date->setFocus();
  Editable.Date->selectAll();
  QTest::keyClicks(Editable.Date, "13/45/07");
  QTest::keyClick(Editable.Date, Qt::Key_Tab);
  QTest::qWait(20);
  ASSERT_EQ(Scripted.Messages().size(), 2u);
  // Index 1, because the refused amount's message is still recorded at index 0.
  EXPECT_EQ(Scripted.Messages()[1].Message, InvalidTypedDateMessage("13/45/07"));
  EXPECT_TRUE(Editable.Date->hasFocus());

  // Tab passes every read-only control by.
  ReadOnly.Group->setFocus();
  // The focus widget is asked for again before each key, since every Tab may have moved it.
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* readOnly : std::initializer_list<QWidget*>{ReadOnly.Combo, ReadOnly.KeyCombo, ReadOnly.Amount,
                                                             ReadOnly.Total, ReadOnly.Date, ReadOnly.Check,
                                                             ReadOnly.Radio, ReadOnly.OldCheck, ReadOnly.OldRadio})
      EXPECT_NE(focused, readOnly);
  }

  // Read-only controls keep their values readable.
  EXPECT_EQ(ReadOnly.Amount->Text(), "$1,234.50");
  EXPECT_EQ(ReadOnly.Date->Text(), "01/05/2007");
  EXPECT_EQ(ReadOnly.Combo->Text(), "Bath Township");
  Editable.Date->SetText("01/05/2007");
  Save(&Form, "controls_gallery.png");
}

// Each pop-up is drawn while it is open, and the calendar and the list are closed before the next
// one opens.
TEST_F(ControlsGallery, OpenPopUpsAreSavedForReview) {
  Editable.Date->setFocus();
  Editable.Date->PopupDropDown();
  Save(Editable.Date->Popup(), "controls_gallery_calendar.png");
  Editable.Date->Popup()->hide();
  Editable.IncCombo->setFocus();
  Editable.IncCombo->DropDown();
  Save(Editable.IncCombo->List(), "controls_gallery_inc_list.png");
  Editable.IncCombo->CloseUp();
  Editable.Amount->SetShowButton(true);
  Editable.Amount->setFocus();
  QTest::keyClick(Editable.Amount, Qt::Key_Down, Qt::AltModifier);
  // The calculator is looked up as a child of the amount edit once the key has opened it. The
  // check for null has to stop the test, as Save would use the pointer.
  auto* calculator = Editable.Amount->findChild<TQorPopupCalculator*>();
  ASSERT_NE(calculator, nullptr);
  Save(calculator, "controls_gallery_calculator.png");
}

}  // namespace

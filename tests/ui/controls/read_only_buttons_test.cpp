/*
 * Drives the read-only check boxes and radio buttons, the radio group, the panel and the rollout
 * on a shown form, with simulated clicks and keys. Painting is checked by grabbing a control into
 * an image and reading or counting pixels, which is why the fixture gives each painted part its
 * own colour. Most tests put a control into its read-only state, show that input no longer changes
 * it, then lift the state and show that it does.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <stdexcept>

#include "controls_test_support.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// Opaque 0xAARRGGBB values, the form in which QImage::pixel returns a colour, so the two compare
// directly.
constexpr QRgb Yellow = 0xffffff00;
constexpr QRgb Green = 0xff00ff00;
constexpr QRgb Red = 0xffff0000;
constexpr QRgb White = 0xffffffff;

// Distinct colours, so that each part of the read-only paint can be found.
TQorReadOnlyColours MarkedColours() {
  // Yellow is the background, navy the caption, red the mark and green the frame, as the pixel
  // checks below show. The parts must stay distinct, or the counts would mix them up.
  return {QColor(Yellow), QColor(0, 0, 128), QColor(White), QColor(Red), QColor(Green)};
}

// Each call renders the widget anew, so it shows the current state. Image and widget coordinates
// agree at a device pixel ratio of 1.
QRgb PixelAt(QWidget* widget, int x, int y) {
  return widget->grab().toImage().pixel(x, y);
}

int CountPixels(const QImage& image, QRect area, QRgb colour) {
  int count = 0;
  // QRect's right and bottom are inclusive, hence <=: QRect(4, 6, 5, 5) covers x 4 to 8 and y 6 to
  // 10, 25 pixels. The area must lie inside the image.
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y) count += image.pixel(x, y) == colour;
  return count;
}

// Pixels of text drawn in navy on yellow, smoothed edges included.
int CountNavyText(const QImage& image, QRect area) {
  int count = 0;
  // Yellow has a red part of 255 and navy of 0, so below 128 a pixel is at least about half text.
  // The green frame also has no red, so the area must leave out the box.
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y) count += qRed(image.pixel(x, y)) < 128;
  return count;
}

// The two buttons stand between two line edits, which lets a test see whether Tab stops at them.
// Form is the parent of all four and deletes them; the pointers here own nothing.
class ReadOnlyButtonsTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(300, 200);
    // Qt's default tab order follows creation, so Before, Check, Radio and After must be created
    // in this order.
    Before = new QLineEdit(&Form);
    Check = new TTestQorCheckBoxv3("Paid", &Form);
    Check->setGeometry(0, 40, 120, 20);
    Radio = new TTestQorRadioButtonv3("Cash", &Form);
    Radio->setGeometry(0, 70, 120, 20);
    After = new QLineEdit(&Form);
    After->move(0, 100);
    // The attribute tells Qt that the control paints all its pixels itself, so Qt does not fill
    // the background first. The casts give the braced list a single element type.
    for (auto* control : {static_cast<QWidget*>(Check), static_cast<QWidget*>(Radio)})
      control->setAttribute(Qt::WA_OpaquePaintEvent);
    Check->SetColours(MarkedColours());
    Radio->SetColours(MarkedColours());
    ShowForm();
    Before->setFocus();
  }

  QLineEdit* Before = nullptr;
  TTestQorCheckBoxv3* Check = nullptr;
  TTestQorRadioButtonv3* Radio = nullptr;
  QLineEdit* After = nullptr;
};

TEST_F(ReadOnlyButtonsTest, ReadOnlyCheckBoxIgnoresInputAndIsSkippedByTab) {
  // Checked first, so that a click or Space getting through would show as a cleared box.
  Check->setChecked(true);
  Check->SetReadOnly(true);
  Radio->SetReadOnly(true);
  QTest::mouseClick(Check, Qt::LeftButton);
  QTest::keyClick(Check, Qt::Key_Space);
  EXPECT_TRUE(Check->isChecked());
  QTest::mouseClick(Radio, Qt::LeftButton);
  EXPECT_FALSE(Radio->isChecked());
  // Focus starts in Before; landing in After means that both read-only buttons were passed over.
  QTest::keyClick(Before, Qt::Key_Tab);
  EXPECT_TRUE(After->hasFocus());
  Check->setChecked(false);  // the program still can
  EXPECT_FALSE(Check->isChecked());
  Check->SetReadOnly(false);
  // Aims at the box on the left, as the middle of a control 120 pixels wide can lie beyond a short
  // caption.
  QTest::mouseClick(Check, Qt::LeftButton, {}, QPoint(6, 10));
  EXPECT_TRUE(Check->isChecked());
}

TEST_F(ReadOnlyButtonsTest, ReadOnlyPaintShowsAFramedBoxWithACheckMarkAndTheCaption) {
  Check->setChecked(true);
  Check->SetReadOnly(true);
  const QImage image = Check->grab().toImage();
  EXPECT_EQ(image.pixel(110, 18), Yellow);  // background
  EXPECT_EQ(image.pixel(0, 2), Green);      // frame of the box at 0..13, 2..15
  // With opposite corners at (0, 2) and (12, 14) the frame is 13 pixels square.
  EXPECT_EQ(image.pixel(12, 14), Green);
  EXPECT_GT(CountPixels(image, QRect(1, 3, 12, 12), Red), 5);  // check mark
  // The area starts at x 16, to the right of the box. Only a lower bound is checked, since the
  // exact count depends on the font.
  EXPECT_GT(CountNavyText(image, QRect(16, 2, 60, 16)), 10);   // caption

  // Left alignment applies to the caption, so the box moves to the right end.
  Check->SetAlignment(taLeftJustify);
  const QImage right = Check->grab().toImage();
  // The box's left edge is now at 120 - 14 = 106 and its right one at 118, the range searched
  // below for what is left of the mark.
  EXPECT_EQ(right.pixel(120 - 14, 2), Green);
  EXPECT_GT(CountNavyText(right, QRect(0, 2, 60, 16)), 10);
  Check->setChecked(false);
  EXPECT_EQ(CountPixels(Check->grab().toImage(), QRect(106, 3, 13, 12), Red), 0);
}

TEST_F(ReadOnlyButtonsTest, ReadOnlyRadioButtonShowsARoundFiveByFiveDot) {
  Radio->setChecked(true);
  Radio->SetReadOnly(true);
  const QImage image = Radio->grab().toImage();
  const int dot = CountPixels(image, QRect(4, 6, 5, 5), Red);
  // The larger area contains the dot's square, so equal counts mean no red around it.
  EXPECT_EQ(CountPixels(image, QRect(0, 0, 20, 20), Red), dot) << "nothing red outside the dot's square";
  // A square of 25 pixels without its four corners.
  EXPECT_EQ(dot, 21) << "a dot, not a square";
  EXPECT_EQ(image.pixel(6, 8), Red);
  for (const QPoint corner : {QPoint(4, 6), QPoint(8, 6), QPoint(4, 10), QPoint(8, 10)})
    EXPECT_NE(image.pixel(corner), Red) << corner.x() << "," << corner.y();
}

TEST_F(ReadOnlyButtonsTest, EachReadOnlyColourIsAPropertyOfItsOwnThatRepaints) {
  Radio->setChecked(true);
  Radio->SetReadOnly(true);
  Check->setChecked(true);
  Check->SetReadOnly(true);
  constexpr QRgb Blue = 0xff0000ff;
  Radio->SetReadOnlyButtonCheckedColor(QColor(Blue));
  EXPECT_EQ(Radio->ReadOnlyButtonCheckedColor(), QColor(Blue));
  // The single setter and the whole colour set must share one value, or SetColours and the
  // properties would drift apart.
  EXPECT_EQ(Radio->Colours().ButtonChecked, QColor(Blue));
  EXPECT_EQ(PixelAt(Radio, 6, 8), Blue);
  Check->SetReadOnlyBackgroundColor(QColor(White));
  EXPECT_EQ(PixelAt(Check, 110, 18), White);
  Check->SetReadOnlyButtonBorderColor(QColor(Blue));
  EXPECT_EQ(PixelAt(Check, 0, 2), Blue);
  Check->SetReadOnlyButtonColor(QColor(Yellow));
  EXPECT_EQ(Check->Colours().Button, QColor(Yellow));
  Check->SetTextDisabledColor(QColor(Red));
  EXPECT_EQ(Check->TextDisabledColor(), QColor(Red));
  // The check mark is still red, so the count has to start right of the box to find only the
  // caption.
  EXPECT_GT(CountPixels(Check->grab().toImage(), QRect(16, 2, 100, 16), Red), 0) << "the caption in its colour";
  // The colour can also be reached by name through Qt's property system.
  EXPECT_EQ(Check->property("readOnlyButtonBorderColor").value<QColor>(), QColor(Blue));
}

// Unlike the third version, these controls become disabled when read-only and cover their caption
// with a coloured label. The label's position is given in the form's coordinates, so it has to
// follow the control's moves, alignment and visibility.
TEST_F(ControlsFormTest, FirstVersionsLayACaptionPanelOverTheirText) {
  auto* check = new TTestQorCheckBox("&Mailed", &Form);
  check->setGeometry(10, 40, 120, 20);
  check->setChecked(true);
  auto* radio = new TTestQorRadioButton("Walk-in", &Form);
  radio->setGeometry(10, 70, 120, 20);
  ShowForm();
  check->SetReadOnlyColor(QColor(Yellow));
  radio->SetReadOnlyColor(QColor(Yellow));
  check->SetReadOnly(true);
  radio->SetReadOnly(true);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{check, radio}) {
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 10));
  }
  EXPECT_TRUE(check->isChecked());
  EXPECT_FALSE(radio->isChecked());

  QLabel* panel = check->CaptionPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  // The mnemonic's ampersand is removed, as the label would otherwise show other text than the
  // button.
  EXPECT_EQ(panel->text(), "Mailed");
  // From the control's 10, 40, 120 by 20: 18 pixels on the left stay free for the box, so x is 28
  // and the width 102, and the panel starts one pixel higher and is one taller.
  EXPECT_EQ(panel->geometry(), QRect(28, 39, 102, 21));
  EXPECT_EQ(panel->grab().toImage().pixel(90, 10), Yellow);
  check->SetAlignment(taLeftJustify);
  // With the box on the right the panel starts at the control's left edge and leaves 15 of its 120
  // pixels free.
  EXPECT_EQ(panel->geometry(), QRect(10, 39, 105, 21));
  radio->SetAlignment(taLeftJustify);
  // The radio button's panel starts two pixels further in, at 10 + 2, with the same width.
  EXPECT_EQ(radio->CaptionPanel()->geometry(), QRect(12, 69, 105, 21));
  check->move(10, 100);
  // One pixel above the control's new top of 100.
  EXPECT_EQ(panel->geometry().top(), 99);

  // The check box's panel takes a colour at once and hides with it; the
  // radio button's waits for its next switch to read-only.
  check->SetReadOnlyColor(QColor(Red));
  radio->SetReadOnlyColor(QColor(Red));
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Red));
  EXPECT_EQ(radio->CaptionPanel()->palette().color(QPalette::Window), QColor(Yellow));
  check->hide();
  EXPECT_FALSE(panel->isVisible());
  check->show();
  EXPECT_TRUE(panel->isVisible());

  check->SetReadOnly(false);
  EXPECT_TRUE(check->isEnabled());
  EXPECT_FALSE(panel->isVisible());
  // Switching off and on again is what makes the radio button's panel take up the red set earlier.
  radio->SetReadOnly(false);
  radio->SetReadOnly(true);
  EXPECT_EQ(radio->CaptionPanel()->palette().color(QPalette::Window), QColor(Red));
}

// Alt and the underlined letter of a read-only control changes nothing;
// an editable one takes it.
TEST_F(ControlsFormTest, ReadOnlyControlsIgnoreTheirMnemonics) {
  // The letters D, E, M, W and S differ, so each key press can reach only one of the controls.
  auto* check3 = new TTestQorCheckBoxv3("&Deferred", &Form);
  auto* radio3 = new TTestQorRadioButtonv3("&Escrow", &Form);
  auto* check = new TTestQorCheckBox("&Mailed", &Form);
  auto* radio = new TTestQorRadioButton("&Walk-in", &Form);
  auto* group = new TQorRadioGroup(&Form);
  group->SetItems(TStringList{"&Regular", "&Split"});
  // Selected before the handler is connected, so this change does not count as a click.
  group->SetItemIndex(0);
  int groupClicks = 0;
  QObject::connect(group, &TQorRadioGroup::OnClick, [&] { ++groupClicks; });
  auto* layout = new QVBoxLayout(&Form);
  for (QWidget* control : std::initializer_list<QWidget*>{check3, radio3, check, radio, group})
    layout->addWidget(control);
  group->setMinimumHeight(60);
  ShowForm();
  struct TCase {
    const char* Kind;
    QAbstractButton* Button;
    Qt::Key Letter;
    // Hides how each kind is locked: the buttons have SetReadOnly, while the group is disabled
    // through SetEnabled with the opposite value.
    std::function<void(bool)> SetReadOnly;
  };
  const TCase cases[] = {
      {"third-version check box", check3, Qt::Key_D, [&](bool on) { check3->SetReadOnly(on); }},
      {"third-version radio button", radio3, Qt::Key_E, [&](bool on) { radio3->SetReadOnly(on); }},
      {"first-version check box", check, Qt::Key_M, [&](bool on) { check->SetReadOnly(on); }},
      {"first-version radio button", radio, Qt::Key_W, [&](bool on) { radio->SetReadOnly(on); }},
      {"disabled radio group", group->Button(1), Qt::Key_S, [&](bool on) { group->SetEnabled(!on); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    c.SetReadOnly(true);
    QTest::keyClick(&Form, c.Letter, Qt::AltModifier);
    // A click by mnemonic shows the button down at once and clicks a moment later.
    EXPECT_FALSE(c.Button->isDown());
    EXPECT_FALSE(c.Button->isChecked());
    // The group is the last case, so its index and click count must still be untouched in every
    // pass up to this point.
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(groupClicks, 0);
    c.SetReadOnly(false);
    QTest::keyClick(&Form, c.Letter, Qt::AltModifier);
    // Waits in steps of 5 ms, up to about half a second, and stops as soon as the delayed click
    // has arrived.
    for (int wait = 0; wait < 100 && !c.Button->isChecked(); ++wait) QTest::qWait(5);
    EXPECT_TRUE(c.Button->isChecked());
  }
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(groupClicks, 1);
}

class RadioGroupTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Group = new TQorRadioGroup(&Form);
    // The caption label's name is derived from this one: "rgKind" gives "rgKindLabel".
    Group->setObjectName("rgKind");
    Group->resize(200, 40);
    // Counts selections made by code as well as by the mouse, since SetItemIndex raises OnClick
    // too.
    QObject::connect(Group, &TQorRadioGroup::OnClick, [this] { ++Clicks; });
    ShowForm();
  }

  void SetItems(std::initializer_list<std::string_view> items) { Group->SetItems(TStringList(items)); }

  TQorRadioGroup* Group = nullptr;
  int Clicks = 0;
};

TEST_F(RadioGroupTest, ButtonsFillColumnsTopToBottom) {
  Group->SetColumns(3);
  SetItems({"A", "B", "C"});
  ASSERT_EQ(Group->ButtonCount(), 3);
  // Columns are (200 - 10) / 3 = 63 pixels apart, rounded down, starting at 8: 8, 71 and 134.
  EXPECT_EQ(Group->Button(0)->x(), 8);
  EXPECT_EQ(Group->Button(1)->x(), 71);
  EXPECT_EQ(Group->Button(2)->x(), 134);
  EXPECT_EQ(Group->CaptionLabel()->objectName(), "rgKindLabel");

  Group->resize(200, 120);
  Group->SetColumns(2);
  SetItems({"1", "2", "3", "4", "5"});
  const int secondColumn = 8 + (200 - 10) / 2;
  // Five items in two columns need three rows, so items 0 to 2 fill the first column and 3 and 4
  // start the second at 103.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Group->Button(i)->x(), i < 3 ? 8 : secondColumn) << i;
  EXPECT_LT(Group->Button(0)->y(), Group->Button(1)->y());
  EXPECT_EQ(Group->Button(3)->y(), Group->Button(0)->y());
  Group->SetColumns(40);
  // The number of columns is capped at 16.
  EXPECT_EQ(Group->Columns(), 16);
}

TEST_F(RadioGroupTest, SelectionByIndexValueAndClick) {
  SetItems({"Regular", "Split", "Other"});
  // Values pair with items by position, so "M" belongs to "Other".
  Group->SetValues(TStringList({"R", "S", "M"}));
  Group->SetItemIndex(7);
  // An index out of range selects nothing; as nothing was selected before, there is no click
  // either.
  EXPECT_EQ(Group->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
  Group->SetItemIndex(1);
  EXPECT_TRUE(Group->Button(1)->isChecked());
  EXPECT_EQ(Clicks, 1);
  Group->SetItemIndex(1);  // no change, no click
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Group->SelectedValue(), "S");
  // A blank value leaves the selection alone, whereas an unknown one, such as "Z" below, clears
  // it.
  Group->SetSelectedValue("  ");
  EXPECT_EQ(Group->ItemIndex(), 1);
  // Values match without regard to case.
  Group->SetSelectedValue("m");
  EXPECT_EQ(Group->ItemIndex(), 2);
  Group->SetSelectedValue("Z");
  EXPECT_EQ(Group->ItemIndex(), -1);
  EXPECT_EQ(Group->SelectedValue(), "");

  QTest::mouseClick(Group->Button(0), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(Group->ItemIndex(), 0);
  // Since the count stood at 1 the selection went to 2, to none and to 0; just two of these three
  // changes raise OnClick.
  EXPECT_EQ(Clicks, 3);
  QTest::mouseClick(Group->Button(0), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_TRUE(Group->Button(0)->isChecked());  // a second click keeps it
  EXPECT_EQ(Clicks, 3);
  Group->SetItemIndex(2);
  SetItems({"Regular", "Split"});
  // Index 2 no longer exists in the shorter list, so the selection falls back to the last item.
  EXPECT_EQ(Group->ItemIndex(), 1);
  EXPECT_TRUE(Group->Button(1)->isChecked());
}

TEST_F(RadioGroupTest, DisabledGroupShowsReadOnlyButtons) {
  SetItems({"Yes", "No"});
  Group->SetEnabled(false);
  // The group's disabled state reaches its buttons as read-only.
  EXPECT_TRUE(Group->Button(0)->ReadOnly());
  QTest::mouseClick(Group->Button(0), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(Group->ItemIndex(), -1);
  Group->SetEnabled(true);
  QTest::mouseClick(Group->Button(0), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(Group->ItemIndex(), 0);
}

TEST_F(RadioGroupTest, AGroupDisabledAsAWidgetShowsReadOnlyButtonsToo) {
  SetItems({"Yes", "No"});
  // This is QWidget's own setEnabled; the group's SetEnabled differs only in its capital letter.
  // Both must lead to the same read-only buttons.
  Group->setEnabled(false);
  EXPECT_TRUE(Group->Button(0)->ReadOnly());
  Group->SetItems(TStringList({"Yes", "No", "Maybe"}));
  EXPECT_TRUE(Group->Button(2)->ReadOnly()) << "rebuilt buttons keep the state";
  Group->setEnabled(true);
  EXPECT_FALSE(Group->Button(0)->ReadOnly());
  Group->SetEnabled(false);
  // Code can still change the selection of a disabled group, while the click that follows cannot.
  Group->SetItemIndex(1);
  EXPECT_TRUE(Group->Button(1)->ReadOnly());
  QTest::mouseClick(Group->Button(0), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(Group->ItemIndex(), 1);
}

TEST_F(RadioGroupTest, CaptionFontIsTheLabelsFont) {
  Group->SetCaption("Kind of bill");
  // Measured before the font changes, as the label resizes itself once the larger bold font is
  // set.
  const int plainWidth = Group->CaptionLabel()->width();
  QFont bold = Group->CaptionFont();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  Group->SetCaptionFont(bold);
  EXPECT_TRUE(Group->CaptionLabel()->font().bold());
  EXPECT_TRUE(Group->CaptionFont().bold());
  EXPECT_GT(Group->CaptionLabel()->width(), plainWidth) << "the label grows to show its caption whole";
}

TEST_F(ControlsFormTest, PanelDrawsASilverRectangleWithABlackBorder) {
  auto* panel = new TQorPanel(&Form);
  panel->resize(50, 30);
  ShowForm();
  EXPECT_EQ(PixelAt(panel, 0, 0), 0xff000000u);
  // The last pixel of a panel 50 by 30, so the border must lie wholly inside the widget.
  EXPECT_EQ(PixelAt(panel, 49, 29), 0xff000000u);
  EXPECT_EQ(PixelAt(panel, 25, 15), QColor(192, 192, 192).rgb());
  // Without the shape the border goes too, though the panel itself stays on the form.
  panel->SetShapeVisible(false);
  EXPECT_NE(PixelAt(panel, 0, 0), 0xff000000u);
}

TEST_F(ControlsFormTest, RolloutTellsTheUsersHeaderClickFromCode) {
  auto* rollout = new TQORRollout("&List", &Form);
  // One entry per event, holding what UserClick() said while the handler ran.
  std::vector<bool> seen;
  bool raise = false;
  QObject::connect(rollout, &TQORRollout::OnCollapse, [&] {
    seen.push_back(rollout->UserClick());
    if (raise) throw std::runtime_error("handler failed");
  });
  QObject::connect(rollout, &TQORRollout::OnExpand, [&] { seen.push_back(rollout->UserClick()); });
  ShowForm();
  rollout->SetCollapsed(true);
  rollout->Header()->click();
  EXPECT_FALSE(rollout->Collapsed());
  raise = true;
  // The exception must pass through click() to the caller, yet UserClick() has to be false
  // afterwards, or later changes from code would look like the user's.
  EXPECT_THROW(rollout->Header()->click(), std::runtime_error);
  EXPECT_FALSE(rollout->UserClick());
  // SetCollapsed from code gives false, the click that expands gives true, and so does the click
  // that collapses, recorded before its handler throws.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

}  // namespace

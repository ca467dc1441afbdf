/*
 * Keeps a row of radio buttons in step with one selected index. Clicks, arrow keys and valid
 * indexes set from code meet in SelectButton, which stores the index, checks that button alone and
 * emits OnClick if the index changed. New items or columns delete and recreate the buttons, while
 * a new size or caption just places them again. Disabling reaches the buttons as their read-only
 * state, worked out from the group's own flag and the widget's.
 */
#include "ui/controls/radio_group.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

#include "ui/controls/read_only_buttons.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

TCustomQorRadioGroup::TCustomQorRadioGroup(QWidget* parent) : TQorPanel(parent), FCaptionLabel(new QLabel(this)) {
  FCaptionLabel->move(4, 3);
  FCaptionLabel->setAttribute(Qt::WA_TranslucentBackground);
  connect(this, &QObject::objectNameChanged, this,
          [this](const QString& name) { FCaptionLabel->setObjectName(name + "Label"); });
}

void TCustomQorRadioGroup::SetItems(const TStringList& items) {
  FItems = items;
  // An empty list gives -1, no selection. The index moves here without OnClick.
  if (FItemIndex >= FItems.Count()) FItemIndex = FItems.Count() - 1;
  RebuildButtons();
}

void TCustomQorRadioGroup::RebuildButtons() {
  setUpdatesEnabled(false);
  FCaptionLabel->move(4, 3);
  const int remembered = FItemIndex;
  for (TTestQorRadioButtonv3* button : FButtons) delete button;
  FButtons.clear();
  FSuppressClicks = true;
  TQorReadOnlyColours colours;
  for (int i = 0; i < FItems.Count(); ++i) {
    auto* button = new TTestQorRadioButtonv3(ToQString(FItems[i]), this);
    // Qt would keep the checked button of an auto-exclusive set checked, and then no selection
    // could be shown. CheckOnly does the excluding instead.
    button->setAutoExclusive(false);
    colours = button->Colours();
    colours.Background = Shape_Brush().color();
    button->SetColours(colours);
    button->SetReadOnly(!ButtonsEditable());
    button->setChecked(i == remembered);
    // The index is captured by value and stays right because a change of items recreates the
    // buttons.
    connect(button, &QAbstractButton::clicked, this, [this, i] { ButtonClicked(i); });
    button->installEventFilter(this);
    button->show();
    FButtons.push_back(button);
  }
  FSuppressClicks = false;
  FItemIndex = remembered;
  ArrangeButtons();
  setUpdatesEnabled(true);
}

void TCustomQorRadioGroup::ArrangeButtons() {
  // Without buttons there would be zero rows to divide by below.
  if (FButtons.empty()) return;
  const int textHeight = fontMetrics().height();
  const int count = static_cast<int>(FButtons.size());
  // Rounded up: 5 buttons in 2 columns need 3 rows, so button 3 starts the second column.
  const int rows = (count + FColumns - 1) / FColumns;
  const int columnWidth = (width() - 10) / FColumns;
  const int rowHeight = (height() - textHeight - 5) / rows;
  // Half of the pixels left over by the row division goes above the first row. With height 101,
  // text height 16 and 3 rows, 80 pixels give rows of 26 and a rest of 2, so top is 1 + 16 + 3 =
  // 20 before skipped caption lines.
  const int top = ((height() - textHeight - 5) % rows) / 2 + textHeight + 3 + FCaptionLinesToSkip;
  for (int i = 0; i < count; ++i) {
    TTestQorRadioButtonv3* button = FButtons[static_cast<size_t>(i)];
    int x = (i / rows) * columnWidth + 8;
    // Mirrors the column: at width 210 with two columns of 100, x 8 becomes 102 and 108 becomes 2.
    if (layoutDirection() == Qt::RightToLeft) x = width() - x - columnWidth;
    button->setGeometry(x, (i % rows) * rowHeight + top, columnWidth, button->sizeHint().height());
  }
  CheckOnly(FItemIndex);
}

bool TCustomQorRadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return TQorPanel::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int step = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right ? 1
                   : key->key() == Qt::Key_Up || key->key() == Qt::Key_Left  ? -1
                                                                             : 0;
  const auto at = std::find(FButtons.begin(), FButtons.end(), watched);
  if (step == 0 || key->modifiers() != Qt::NoModifier || at == FButtons.end() || !ButtonsEditable())
    return TQorPanel::eventFilter(watched, event);
  const int count = ButtonCount();
  // Adding count keeps the dividend from going negative: Up on the first of 3 buttons gives (0 - 1
  // + 3) % 3 = 2, the last.
  const int next = (static_cast<int>(at - FButtons.begin()) + step + count) % count;
  FButtons[static_cast<size_t>(next)]->setFocus(Qt::TabFocusReason);
  SelectButton(next);
  // The key ends here, otherwise the button's own arrow handling would follow.
  return true;
}

void TCustomQorRadioGroup::CheckOnly(int index) {
  // The former value is put back, so a call made during suppression does not end it.
  const bool suppressed = FSuppressClicks;
  FSuppressClicks = true;
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->setChecked(static_cast<int>(i) == index);
  FSuppressClicks = suppressed;
}

void TCustomQorRadioGroup::ButtonClicked(int index) {
  if (FSuppressClicks) return;
  SelectButton(index);
}

void TCustomQorRadioGroup::SelectButton(int index) {
  // A button checked again is no change: no click.
  const bool changed = index != FItemIndex;
  FItemIndex = index;
  // Without auto-exclusion a click on the checked button unchecks it, and this checks it again. It
  // also runs before OnClick, so handlers find the buttons settled.
  CheckOnly(index);
  if (changed) emit OnClick();
}

void TCustomQorRadioGroup::SetItemIndex(int value) {
  // Before there are buttons the index is just kept, unchecked and without OnClick. SetItems later
  // fits it to the list: 2 followed by three items selects the third.
  if (FButtons.empty()) {
    FItemIndex = value;
    return;
  }
  if (value >= 0 && value < ButtonCount()) {
    SelectButton(value);
  } else {
    FItemIndex = -1;
    CheckOnly(-1);
  }
  update();
  ApplyEnabledState();
}

QStringList TCustomQorRadioGroup::ItemValuesProperty() const {
  QStringList values;
  for (int i = 0; i < FValues.Count(); ++i) values << ToQString(FValues[i]);
  return values;
}

std::string TCustomQorRadioGroup::SelectedValue() const {
  return FItemIndex >= 0 && FItemIndex < FValues.Count() ? FValues[FItemIndex] : std::string();
}

void TCustomQorRadioGroup::SetSelectedValue(const std::string& value) {
  if (Trim(value).empty()) return;
  int found = -1;
  // The first match wins when values repeat.
  for (int i = 0; i < FValues.Count() && found < 0; ++i)
    if (SameText(FValues[i], value)) found = i;
  SetItemIndex(found);
}

void TCustomQorRadioGroup::SetColumns(int value) {
  value = std::clamp(value, 1, 16);
  if (value == FColumns) return;
  FColumns = value;
  RebuildButtons();
}

std::string TCustomQorRadioGroup::Caption() const { return ToLatin1(FCaptionLabel->text()); }

void TCustomQorRadioGroup::SetCaption(const std::string& caption) {
  FCaptionLabel->setText(ToQString(caption));
  FCaptionLabel->adjustSize();
  ArrangeButtons();
}

QFont TCustomQorRadioGroup::CaptionFont() const {
  return FCaptionLabel->font();
}

void TCustomQorRadioGroup::SetCaptionFont(const QFont& font) {
  FCaptionLabel->setFont(font);
  FCaptionLabel->adjustSize();
  update();
}

void TCustomQorRadioGroup::SetCaptionLinesToSkip(int value) {
  FCaptionLinesToSkip = value;
  ArrangeButtons();
}

void TCustomQorRadioGroup::SetEnabled(bool value) {
  // The widget itself stays enabled, so the panel keeps its normal colours.
  FGroupEnabled = value;
  ApplyEnabledState();
  ArrangeButtons();
  update();
}

void TCustomQorRadioGroup::ApplyEnabledState() {
  for (TTestQorRadioButtonv3* button : FButtons) button->SetReadOnly(!ButtonsEditable());
}

void TCustomQorRadioGroup::changeEvent(QEvent* event) {
  TQorPanel::changeEvent(event);
  // Qt also sends this event when a parent is disabled or enabled.
  if (event->type() == QEvent::EnabledChange) ApplyEnabledState();
}

void TCustomQorRadioGroup::resizeEvent(QResizeEvent* event) {
  TQorPanel::resizeEvent(event);
  ArrangeButtons();
}

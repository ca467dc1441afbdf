#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "ui/controls/qor_panel.h"
#include "ground/values/string_list.h"

class QLabel;
class TTestQorRadioButtonv3;

// A shaped panel with a caption and one radio button per item, laid out in
// columns (the first column filled top to bottom, then the next), with a
// value per item. Disabling it makes its buttons read-only, so their
// captions stay readable.
class TCustomQorRadioGroup : public TQorPanel {
  Q_OBJECT
  Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex)
  // The value of each item, for the binder.
  Q_PROPERTY(QStringList itemValues READ ItemValuesProperty)

 public:
  explicit TCustomQorRadioGroup(QWidget* parent = nullptr);

  const TStringList& Items() const { return FItems; }
  // A selection past the new items moves to the last one; the buttons are rebuilt.
  void SetItems(const TStringList& items);
  const TStringList& Values() const { return FValues; }
  void SetValues(const TStringList& values) { FValues = values; }
  QStringList ItemValuesProperty() const;

  int ItemIndex() const { return FItemIndex; }
  // -1 or an index past the buttons clears the selection without OnClick;
  // an index of another button checks it and fires OnClick.
  void SetItemIndex(int value);
  // The value of the selected item; empty without one or its value.
  std::string SelectedValue() const;
  // Selects the item of that value (without regard to case; none when
  // absent); a blank text changes nothing.
  void SetSelectedValue(const std::string& value);

  int Columns() const { return FColumns; }
  // Kept within 1 to 16.
  void SetColumns(int value);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  QLabel* CaptionLabel() const { return FCaptionLabel; }
  QFont CaptionFont() const;
  void SetCaptionFont(const QFont& font);
  void SetCaptionLinesToSkip(int value);

  bool GroupEnabled() const { return FGroupEnabled; }
  // The buttons become read-only while the group is disabled, here or as a
  // widget (itself or with its parent).
  void SetEnabled(bool value);

  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TTestQorRadioButtonv3* Button(int index) const { return FButtons[static_cast<size_t>(index)]; }

 signals:
  void OnClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // An arrow key on a button moves to the next (Down, Right) or previous
  // (Up, Left) button, round the group, and selects it, as a click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ButtonsEditable() const { return FGroupEnabled && isEnabled(); }
  void ApplyEnabledState();
  void RebuildButtons();
  void ArrangeButtons();
  void ButtonClicked(int index);
  // Checks the button; OnClick fires when the selection changed.
  void SelectButton(int index);
  void CheckOnly(int index);

  TStringList FItems;
  TStringList FValues;
  std::vector<TTestQorRadioButtonv3*> FButtons;
  QLabel* FCaptionLabel;
  int FColumns = 1;
  int FItemIndex = -1;
  int FCaptionLinesToSkip = 0;
  bool FSuppressClicks = false;
  bool FGroupEnabled = true;
};

class TQorRadioGroup : public TCustomQorRadioGroup {
  Q_OBJECT

 public:
  using TCustomQorRadioGroup::TCustomQorRadioGroup;
};

#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <string>

#include "ground/values/string_list.h"
#include "ui/widgets/forms/combo_box_style.h"

class TFocusVisit;

// A combo box whose items carry keys (KeyValues, parallel to the items by
// position), that widens its list to the widest item, shows a clipped
// selection as its tooltip, lets Enter and Tab on an open list pick the
// highlighted row or the typed entry, and has a read-only state: no keys, mouse or wheel, Tab passes by,
// painting unchanged. Enter and leave are reported only for moves between
// controls of a window (a list, pop-up or message taking the focus is none);
// on leaving, a typed code or an item's text in another case selects it, and
// a typed text naming no item leaves none selected.
class TQorKeyValueComboBase : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QString text READ currentText WRITE SetTextProperty)
  // The keys, parallel to the items, for the binder.
  Q_PROPERTY(QStringList keyValues READ KeyValuesProperty)

 public:
  const TStringList& KeyValues() const { return FKeyValues; }
  TStringList& KeyValues() { return FKeyValues; }
  void SetKeyValues(const TStringList& keys) { FKeyValues = keys; }
  QStringList KeyValuesProperty() const;
  // The key of the selected item; raises EStringListError "List index out
  // of bounds (n)" without a selection or its key.
  std::string GetKeyValue() const;
  // Selects the item whose key equals `key` without regard to case; no
  // selection when none does.
  void SetKeyValue(const std::string& key);

  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index) { setCurrentIndex(index); }
  std::string Text() const;
  // The text as the program (or the binder) sets it.
  virtual void SetText(const std::string& text);
  void SetTextProperty(const QString& text);
  std::string ItemText(int index) const;
  void AddItem(const std::string& text);
  // The first item equal to text without regard to case, -1 when none.
  int IndexOfText(const std::string& text) const;

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value);
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool value) { FAutoDropDown = value; }
  // Exclusive: turning one on turns the other off.
  bool AutoDropDownWidth() const { return FAutoDropDownWidth; }
  void SetAutoDropDownWidth(bool value);
  bool AutoHorizontalScroll() const { return FAutoHorizontalScroll; }
  void SetAutoHorizontalScroll(bool value);
  // The list's width, never less than the control's.
  int DropDownWidth() const;
  void SetDropDownWidth(int value);
  int HorizontalExtent() const { return FHorizontalExtent; }
  void SetHorizontalExtent(int value);
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int value) { setMaxVisibleItems(value); }
  // The widest item text in pixels once a drop-down measured it, else 0.
  int WidestItem() const { return FWidestItem; }

  // Text extent of an item in the control's font; 0 x 0 for -1.
  virtual QSize ItemSize(int index) const;

  // "short|long": the short hint becomes the full text of a clipped
  // selection while the mouse is over the control; the long one is kept.
  std::string Hint() const { return FHint; }
  void SetHint(const std::string& hint);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool SimpleWhenReadOnly() const { return FSimpleWhenReadOnly; }
  void SetSimpleWhenReadOnly(bool value);
  // Whether ReadOnly was first set while the form was being built.
  bool StyleFixedAtLoad() const { return FStyleFixedAtLoad; }

  bool DroppedDown() const { return FDroppedDown; }

  void showPopup() override;
  void hidePopup() override;

 signals:
  // The user finished choosing: the list closed, or a closed list moved
  // (a key, a typed letter, a paste or the wheel on the focused box).
  void OnSelectionChanged();
  void OnCloseUp();
  void OnDropDown();
  void OnEnter();
  void OnExit();

 protected:
  TQorKeyValueComboBase(bool testFamily, QWidget* parent);

  virtual void DoEnter();
  virtual void DoExit();

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CloseUpStep();
  // Enter or Tab on the open list: the highlighted row once an arrow moved
  // it, else the item the typed text names.
  void PickTypedEntry();
  // A press outside the open list closes it and reaches the control under
  // it, as it would with the list closed; on this combo it only closes it.
  bool PressOutsideList(QMouseEvent* press);
  void FitSimpleEditor();
  // On leaving: the text the clerk typed or pasted chooses the item it
  // names, or none; a text the program set is left as it is.
  void FollowTypedText();
  // A command reached while a typed text is still in the box (a shortcut,
  // Enter for the default button, a click on a control that takes no focus)
  // first has the text choose as leaving would.
  void WatchCommands(bool watch);
  bool IsCommandBeforeLeaving(const QObject* watched, const QEvent* event) const;
  // A paste the edit's length would cut: refused whole, with words.
  bool PasteRefused(const QKeyEvent* key);
  // A paste on the closed list (or on the open list of a combo without an
  // edit) is the clipboard's text typed: an edit takes it key by key, a list
  // without an edit moves to the item it starts.
  bool PasteAsTyping(const QKeyEvent* key);

  bool FTestFamily;
  TStringList FKeyValues;
  TComboBoxStyle FStyle = csDropDown;
  TComboBoxStyle FRememberedStyle = csDropDown;
  bool FAutoDropDown = false;
  bool FAutoDropDownWidth = false;
  bool FAutoHorizontalScroll = false;
  int FDropDownWidth = 0;
  int FHorizontalExtent = 0;
  int FButtonWidth = 0;
  int FWidestItem = 0;
  bool FStyleFixedAtLoad = false;
  bool FReadOnly = false;
  bool FSimpleWhenReadOnly = false;
  Qt::FocusPolicy FEditableFocusPolicy = Qt::StrongFocus;
  bool FClosedByKey = false;
  // An arrow moved the open list's highlight since it opened.
  bool FMovedInList = false;
  int FPickedIndex = -1;
  int FIndexAtDropDown = -1;
  bool FDroppedDown = false;
  // The list closed; its close-up step has not run yet.
  bool FCloseUpPending = false;
  // The text as the clerk last typed or pasted it.
  bool FTyped = false;
  QString FTypedText;
  QObject* FCommandWatch = nullptr;
  std::string FHint;
  QPointer<QLineEdit> FWatchedEdit;
  TFocusVisit* FVisit;
};

// The combo of the row edit grids and a few forms.
class TQORCustomComboBox : public TQorKeyValueComboBase {
  Q_OBJECT

 public:
  explicit TQORCustomComboBox(QWidget* parent = nullptr) : TQorKeyValueComboBase(false, parent) {}
};

class TQORComboBox : public TQORCustomComboBox {
  Q_OBJECT

 public:
  using TQORCustomComboBox::TQORCustomComboBox;
};

// The combo of nearly every form: drops down while typing and sizes its list
// to the widest item from the start, is filled by Clear and one
// AddItemValuePair per row, selects the item of a text set by the program,
// puts back unmatched typed text when its list closes, and reports
// OnBeforeExit once per visit of the focus, before OnExit.
class TQORTestCustomComboBox : public TQorKeyValueComboBase {
  Q_OBJECT

 public:
  explicit TQORTestCustomComboBox(QWidget* parent = nullptr);

  // Appends the item and its key; answers the key's position. A typed code,
  // when given, names the item too (a tax unit or village under its holder's key).
  int AddItemValuePair(const std::string& item, const std::string& key, const std::string& typedCode = {});
  // Empties the items, the text and the keys.
  void Clear();
  // The text as the program sets it; the matching item (or none) is selected.
  void SetText(const std::string& text) override;

 signals:
  void OnBeforeExit();

 protected:
  void DoEnter() override;
  void DoExit() override;

 private:
  bool FBeforeExitFired = false;
};

class TTestQORComboBox : public TQORTestCustomComboBox {
  Q_OBJECT

 public:
  using TQORTestCustomComboBox::TQORTestCustomComboBox;
};

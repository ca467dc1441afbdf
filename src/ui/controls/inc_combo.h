#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ground/db/event_dispatcher.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/inc_search.h"

class QMouseEvent;
class QTableWidget;

enum TComboStyle { csIncSearch, csIncSearchEdit };
enum TShowComboButton { scNever, scAlways, scFocused };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

enum TDropDownAlign { daLeft, daRight, daTop, daBottom };

// The drop-down list's look. Every setter keeps the value and hands it to an
// open list at once (through OnChange).
class TDropDownOptions {
 public:
  TDropDownOptions();
  virtual ~TDropDownOptions() = default;

  // daLeft or daRight: the list's edge that lines up with the edit's.
  TDropDownAlign AlignHorizontally() const { return FAlignHorizontally; }
  void SetAlignHorizontally(TDropDownAlign value) { Set(FAlignHorizontally, value); }
  // daBottom: below the edit; daTop: above it (either way where it fits).
  TDropDownAlign AlignVertically() const { return FAlignVertically; }
  void SetAlignVertically(TDropDownAlign value) { Set(FAlignVertically, value); }
  bool ColLines() const { return FColLines; }
  void SetColLines(bool value) { Set(FColLines, value); }
  QColor Color() const { return FColor; }
  void SetColor(const QColor& value) { Set(FColor, value); }
  // A sunken edge; off: a plain border.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value) { Set(FCtl3D, value); }
  int MaxRows() const { return FMaxRows; }
  void SetMaxRows(int value) { Set(FMaxRows, value); }
  bool RowLines() const { return FRowLines; }
  void SetRowLines(bool value) { Set(FRowLines, value); }
  // Dragging the scroll bar's thumb scrolls as it moves; off: on release.
  bool ThumbTracking() const { return FThumbTracking; }
  void SetThumbTracking(bool value) { Set(FThumbTracking, value); }
  bool Titles() const { return FTitles; }
  void SetTitles(bool value) { Set(FTitles, value); }
  QColor TitleColor() const { return FTitleColor; }
  void SetTitleColor(const QColor& value) { Set(FTitleColor, value); }
  QFont TitleFont() const { return FTitleFont; }
  void SetTitleFont(const QFont& value) { Set(FTitleFont, value); }
  // 0: computed, -1: the edit's width.
  int Width() const { return FWidth; }
  void SetWidth(int value) { Set(FWidth, value); }

  // Run after every change; the combo applies the options to its open list.
  std::function<void()> OnChange;

 protected:
  template <class T>
  void Set(T& field, const T& value) {
    field = value;
    Changed();
  }
  void Changed() {
    if (OnChange) OnChange();
  }

 private:
  TDropDownAlign FAlignHorizontally = daLeft;
  TDropDownAlign FAlignVertically = daBottom;
  bool FColLines = false;
  QColor FColor;
  bool FCtl3D = true;
  int FMaxRows = 7;
  bool FRowLines = false;
  bool FThumbTracking = true;
  bool FTitles = false;
  QColor FTitleColor;
  QFont FTitleFont;
  int FWidth = 0;
};

// The options of a multi-column list: its columns, titles and sorting, and
// what the items gave (the column count and each column's natural width).
class TListBoxOptions : public TDropDownOptions {
 public:
  // 0: as many as the items have.
  int ColCount() const { return FColCount; }
  void SetColCount(int value) { Set(FColCount, value); }
  const std::string& ColWidths() const { return FColWidths; }
  // Cells of whole numbers of characters; raises EInvalidColumnWidth and
  // keeps the old value.
  void SetColWidths(const std::string& cells);
  const std::vector<int>& ColumnWidths() const { return FColumnWidths; }
  // Cells.
  const std::string& TitleText() const { return FTitleText; }
  void SetTitleText(const std::string& value) { Set(FTitleText, value); }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value) { Set(FSorted, value); }

  int ComputedColCount() const { return FComputedColCount; }
  // Per column: the widest title or cell text plus 8 pixels.
  const std::vector<int>& NaturalWidths() const { return FNaturalWidths; }
  void SetItemInformation(int colCount, std::vector<int> naturalWidths);

 private:
  int FColCount = 0;
  std::string FColWidths;
  std::vector<int> FColumnWidths;
  std::string FTitleText;
  bool FSorted = false;
  int FComputedColCount = 1;
  std::vector<int> FNaturalWidths;
};

// The drop-down options an edit-grid column hands to its combo editor.
class TQorListBoxOptions {
 public:
  bool Titles = false;
  std::string ColWidths;
  std::string TitleText;
  int Width = 0;

  void AssignTo(TQorListBoxOptions& target) const { target = *this; }
};

class TIncCombo;

// Fills a combo's items (and its key list, parallel to them) from a table as
// the user types.
class IIncLookupSource {
 public:
  virtual ~IIncLookupSource() = default;
  // Fills `items` (empty) and combo->KeyList() (empty) for the typed text.
  virtual void Fill(TIncCombo* combo, TStringList& items, const std::string& typedText) = 0;
  // The text of the row with the key; false when there is none.
  virtual bool TextForKey(int key, std::string& text) = 0;
  virtual void AfterFill(TIncCombo* combo) = 0;
};

class IIncValidator {
 public:
  virtual ~IIncValidator() = default;
  virtual bool Validate(TIncCombo* combo, const std::string& text) = 0;
};

class IIncAcceptor {
 public:
  virtual ~IIncAcceptor() = default;
  virtual void Accept(TIncCombo* combo, const std::string& text) = 0;
};

// May change whether searchText finds searchResult.
using TCompareSearchText =
    std::function<void(TIncCombo* sender, const std::string& searchText, const std::string& searchResult,
                       bool caseSensitive, bool exact, int& startPos, bool& found)>;

// An edit with a multi-column drop-down list that completes what is typed:
// each key searches the items for the first whose first cell starts with the
// typed text, shows it and selects the part not typed. In list style only
// items can be entered (a key matching nothing beeps); in edit style any text
// can, and an unmatched text is offered to OnNewItem when the focus leaves.
class TIncCombo : public TQorComboEdit {
  Q_OBJECT
  Q_PROPERTY(QString value READ ValueText WRITE SetValueText)

 public:
  explicit TIncCombo(QWidget* parent = nullptr);
  ~TIncCombo() override;

  TComboStyle Style() const { return FStyle; }
  void SetStyle(TComboStyle value) { FStyle = value; }
  bool CanBeBlank() const { return FCanBeBlank; }
  void SetCanBeBlank(bool value) { FCanBeBlank = value; }
  // Typed letters are taken in capitals or small letters, or as typed.
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value) { FCharCase = value; }
  void SetShowComboButton(TShowComboButton value);
  TShowComboButton ShowComboButton() const { return FShowComboButton; }

  const TStringList& Items() const { return FItems; }
  void SetItems(const TStringList& items);
  const TStringList& Values() const { return FValues; }
  void SetValues(const TStringList& values);
  bool UseValues() const { return FUseValues; }
  void SetUseValues(bool value) { FUseValues = value; }
  TListBoxOptions& DropDownOptions() { return FOptions; }
  // Turns sorting on or off; on sorts at once and after every change.
  void SetSorted(bool value);

  int ItemIndex() const { return FSearch.ItemIndex; }
  // An index past the end is ignored; below 0 clears the text and Value.
  void SetItemIndex(int index);
  int NearestIndex() const { return FSearch.NearestIndex; }
  std::string Value() const { return FValue; }
  // Selects the item of the value (by Values with UseValues, else by first cell).
  void SetValue(const std::string& value);
  QString ValueText() const;
  void SetValueText(const QString& value);
  // The first item whose text before ";" equals text exactly, else -1.
  int IndexOf(const std::string& text) const;
  // Empties the text, the items, the keys and the values.
  void Clear();
  // The key of the selected item; raises EStringListError without one.
  std::string GetKeyValue() const;
  void SetKeyValue(const std::string& key);
  TStringList& KeyList() { return FKeys; }

  // The value the binder exchanges: the text itself when the combo takes new
  // items (no button, or an OnNewItem handler and no validator); otherwise
  // the selected item's key, empty for a blank text or one that is no item.
  std::string GetKeyValueOrItem() const;
  // The text itself, or the item of the key; a key not among the items is
  // looked up through the lookup source, which fills the items for its text
  // (none: an empty text).
  void SetKeyValueOrItem(const std::string& value);

  // The lookup hooks; none is set unless a screen gives one. With a source,
  // each search restarts the refill timer, which refills the items for the
  // typed text RefillDelay after the last search.
  IIncLookupSource* LookupSource() const { return FLookupSource; }
  void SetLookupSource(IIncLookupSource* source, bool owned);
  IIncValidator* Validator() const { return FValidator; }
  void SetValidator(IIncValidator* validator) { FValidator = validator; }
  IIncAcceptor* Acceptor() const { return FAcceptor; }
  void SetAcceptor(IIncAcceptor* acceptor) { FAcceptor = acceptor; }
  static constexpr std::chrono::milliseconds RefillDelay{250};
  // The refill timer runs on this dispatcher's clock (the main one by default).
  void SetTimerDispatcher(db::EventDispatcher& dispatcher);
  bool RefillPending() const { return FRefillTimer.has_value(); }
  // While the button is held outside the open list, it scrolls a row a tick:
  // every 250 ms, or 295 - 15 d ms with the pointer d > 2 pixels above or below.
  static std::chrono::milliseconds ScrollInterval(int distance);
  bool ScrollPending() const { return FScrollTimer.has_value(); }
  // The whole text when it is all selected, else the text before the selection.
  std::string GetTypedText() const;

  TCompareSearchText OnCompareSearchText;
  // Whether candidate starts with searchText (accents folded; the whole of it
  // when exact), as OnCompareSearchText may decide otherwise.
  bool CompareSearchText(const std::string& searchText, const std::string& candidate, bool caseSensitive, bool exact,
                         int startPos = 0);

  // The program's text: searched like typing, without completion; in list
  // style an emptied text shows the first item unless CanBeBlank.
  void SetComboText(const std::string& text);

  bool DroppedDown() const;
  void DropDown();
  void CloseUp();
  QTableWidget* List() const { return FList; }

  // Whether a new item's text is kept when the focus leaves: set before
  // OnNewItem fires; a handler may clear it to have the text undone.
  bool AcceptNewItem() const { return FAcceptNewItem; }
  void SetAcceptNewItem(bool value) { FAcceptNewItem = value; }

 signals:
  void OnNewItem(TIncCombo* sender);
  void OnChange();
  void OnDropDown();
  void OnCloseUp();

 protected:
  void ButtonClick() override;
  void DoEnter() override;
  void DoExit() override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool ListStyle() const { return FStyle == csIncSearch; }
  bool TakesNewItems() const;
  void TypeCharacter(const QString& typedCharacter);
  void Backspace();
  void DeleteForward();
  void MoveSelection(int key);
  // Searches the typed text and shows the nearest item completed; answers
  // false (and changes nothing) when list style finds no item.
  bool SearchAndHighlight(const std::string& typed, bool beep);
  void ShowText(const std::string& text, int selectFrom);
  void ApplyItemValue(int index);
  // What the combo holds: its text, Value and item.
  struct TChoice {
    std::string Text;
    std::string Value;
    int Index = -1;
  };
  TChoice CurrentChoice() const;
  // The item of the choice, or its text when the items changed since.
  void RestoreChoice(const TChoice& choice);
  // The list closing unconfirmed (an Alt key, its button, the focus leaving
  // other than by Tab): what the arrows did in it is undone; what was typed
  // stays.
  void CancelListMoves();
  void ItemsChanged();
  void FillList();
  // Measures the columns the items and titles give into the options.
  void UpdateItemInformation();
  void PlaceList();
  void OptionsChanged();
  void SyncListRow();
  // The mouse on the open list: a press selects the row under it and starts
  // the scroll timer, a move with the button down selects the row under it,
  // the release selects it and, over the list, closes the list.
  bool ListMouse(QMouseEvent* event);
  void StartScrollTimer(std::chrono::milliseconds interval);
  void StopScrollTimer();
  void ScrollTick();
  void Beep();
  // Searches the items; restarts the refill timer with a lookup source.
  void DoSearch(const std::string& searchText);
  void RestartRefillTimer();
  void StopRefillTimer();
  // The source fills the items for the typed text; text and selection stay.
  void Refill();
  void RefillFor(const std::string& typedText);

  TComboStyle FStyle = csIncSearch;
  TShowComboButton FShowComboButton = scAlways;
  TEditCharCase FCharCase = ecNormal;
  bool FCanBeBlank = false;
  TStringList FItems;
  TStringList FValues;
  TStringList FKeys;
  bool FUseValues = false;
  TListBoxOptions FOptions;
  TIncSearchResult FSearch;
  std::string FValue;
  std::string FTyped;  // the characters the user typed of the shown item
  std::string FTextAtEntry;
  std::string FValueAtEntry;
  int FIndexAtEntry = -1;
  TChoice FBeforeDropDown;  // Escape puts it back
  TChoice FBeforeListMoves;
  bool FMovedInList = false;  // an arrow moved in the open list since it opened or since typing
  bool FAcceptNewItem = false;
  QTableWidget* FList;
  IIncLookupSource* FLookupSource = nullptr;
  bool FOwnsLookupSource = false;
  IIncValidator* FValidator = nullptr;
  IIncAcceptor* FAcceptor = nullptr;
  db::EventDispatcher* FTimerDispatcher;
  std::optional<db::EventDispatcher::TimerId> FRefillTimer;
  bool FRefilling = false;
  bool FEnteredByUser = false;
  bool FSortedApplied = false;
  // The left button went down on the open list and is held.
  bool FDragging = false;
  QPoint FDragPos;  // in the list's viewport
  std::optional<db::EventDispatcher::TimerId> FScrollTimer;
};

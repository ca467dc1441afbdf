/*
 * Completes typed text against a list of items and shows those items in a separate table window
 * that never takes the focus. Keys, mouse and setters meet in FSearch, which holds the chosen and
 * the nearest item, and in FValue, the value that goes with the choice; SyncListRow then brings
 * the open list into line. A search also starts a timer that refills the items from the lookup
 * source, and FRefilling blocks further searches during the refill. Copies of earlier choices let
 * Escape, a click elsewhere or leaving with an unknown text go back to what was there before.
 */
#include "ui/controls/inc_combo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_main_dispatch.h"
#include "ui/widgets/window_shortcut.h"

TDropDownOptions::TDropDownOptions()
    : FColor(QApplication::palette().color(QPalette::Base)),
      FTitleColor(QApplication::palette().color(QPalette::Button)) {}

void TListBoxOptions::SetColWidths(const std::string& cells) {
  // Parsing comes first, so if it throws, both the parsed widths and their text keep their old
  // state.
  FColumnWidths = ParseColumnWidths(cells);
  FColWidths = cells;
  Changed();
}

// Gives no change notice: FillList gets here through UpdateItemInformation, and a notice would
// lead through OptionsChanged back into FillList while the list is open.
void TListBoxOptions::SetItemInformation(int colCount, std::vector<int> naturalWidths) {
  FComputedColCount = colCount;
  FNaturalWidths = std::move(naturalWidths);
}

TIncCombo::TIncCombo(QWidget* parent)
    : TQorComboEdit(parent), FList(new QTableWidget(nullptr)), FTimerDispatcher(&db::MainDispatcher()) {
  Button()->setText(QString(QChar(0x25BE)));
  // The list is a window without a parent that neither activates nor takes the focus, so the edit
  // goes on receiving the keys while it is open. Having no parent, it has to be deleted in the
  // destructor.
  FList->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  FList->setAttribute(Qt::WA_ShowWithoutActivating);
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->verticalHeader()->hide();
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // An item view receives its mouse events on the viewport, so the filter has to sit there and not
  // on the table.
  FList->viewport()->installEventFilter(this);
  FOptions.OnChange = [this] { OptionsChanged(); };
}

TIncCombo::~TIncCombo() {
  // The timers go first, because a refill would use the lookup source that is deleted next.
  StopRefillTimer();
  StopScrollTimer();
  if (FOwnsLookupSource) delete FLookupSource;
  delete FList;
}

// --- the lookup hooks ---

void TIncCombo::SetLookupSource(IIncLookupSource* source, bool owned) {
  // Setting the same source again changes only the ownership. Without this test an owned source
  // would be deleted and its dangling pointer stored again.
  if (source == FLookupSource) {
    FOwnsLookupSource = owned;
    return;
  }
  StopRefillTimer();
  if (FOwnsLookupSource) delete FLookupSource;
  FLookupSource = source;
  FOwnsLookupSource = owned;
}

void TIncCombo::SetTimerDispatcher(db::EventDispatcher& dispatcher) {
  // Running timers have to be stopped at the dispatcher that started them, so this comes before
  // the switch. The combo keeps only a pointer, so the new dispatcher must outlive it or be
  // replaced.
  StopRefillTimer();
  StopScrollTimer();
  FTimerDispatcher = &dispatcher;
}

void TIncCombo::StopRefillTimer() {
  if (FRefillTimer) FTimerDispatcher->StopTimer(*FRefillTimer);
  FRefillTimer.reset();
}

void TIncCombo::RestartRefillTimer() {
  if (FLookupSource == nullptr) return;
  // Each new search puts the refill off again, so the lookup runs only after RefillDelay has
  // passed without one.
  StopRefillTimer();
  // The main dispatcher's timers reach the program through the Qt loop.
  if (FTimerDispatcher == &db::MainDispatcher()) DeliverMainDispatchOnQtLoop();
  QPointer<TIncCombo> alive(this);
  FRefillTimer = FTimerDispatcher->StartTimer(FTimerDispatcher->Now() + RefillDelay, [alive] {
    if (alive == nullptr) return;
    // The timer has fired, so its handle is dropped before Refill, which would otherwise try to
    // stop it.
    alive->FRefillTimer.reset();
    alive->Refill();
  });
}

// The selected tail of the text counts as completion, not as typed. "Berlin" with "lin" selected
// gives "Ber"; with everything selected it gives "Berlin", and with no selection the text up to
// the caret.
std::string TIncCombo::GetTypedText() const {
  if (hasSelectedText() && selectedText() == text()) return Text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  return ToLatin1(text().left(start));
}

void TIncCombo::Refill() {
  RefillFor(GetTypedText());
}

void TIncCombo::RefillFor(const std::string& typedText) {
  StopRefillTimer();
  if (FLookupSource == nullptr) return;
  FRefilling = true;
  // The source gets the combo itself and may change its text while filling, so the text and the
  // selection are saved here and put back after the fill.
  const QString shown = text();
  const int selectionFrom = hasSelectedText() ? selectionStart() : cursorPosition();
  const int selectionLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  FItems.Clear();
  FKeys.Clear();
  try {
    FLookupSource->Fill(this, FItems, typedText);
  } catch (...) {
    // While this flag is set, searches return at once; a failed fill that left it set would end
    // all completion.
    FRefilling = false;
    throw;
  }
  const bool sortable = !FUseValues || FValues.Count() == FItems.Count() || FKeys.Count() == FItems.Count();
  if (FOptions.Sorted() && sortable) SortIncItems(FItems, FValues, FKeys);
  int index = -1;
  for (int i = 0; i < FItems.Count() && index < 0; ++i)
    if (SameText(FirstCell(FItems[i]), ToLatin1(shown))) index = i;
  FSearch.ItemIndex = index;
  // Without a match the nearest index is 0, so the list still has a row to scroll to.
  FSearch.NearestIndex = std::max(index, 0);
  setText(shown);
  setSelection(selectionFrom, selectionLength);
  if (DroppedDown()) {
    FillList();
    SyncListRow();
  }
  // The flag falls before AfterFill, so the source can start a search from there.
  FRefilling = false;
  FLookupSource->AfterFill(this);
}

bool TIncCombo::CompareSearchText(const std::string& searchText, const std::string& candidate, bool caseSensitive,
                                  bool exact, int startPos) {
  // The :: picks the free function; without it the name would mean this method. Its result goes to
  // the handler before it is returned.
  bool found = ::CompareSearchText(searchText, candidate, caseSensitive, exact);
  if (OnCompareSearchText) OnCompareSearchText(this, searchText, candidate, caseSensitive, exact, startPos, found);
  return found;
}

// The previous result is handed to the search along with the text. The items at hand answer at
// once, and the restarted timer later brings in those of the lookup source.
void TIncCombo::DoSearch(const std::string& searchText) {
  if (FRefilling) return;
  FSearch = SearchIncItems(FItems, FKeys, searchText, FSearch);
  RestartRefillTimer();
}

void TIncCombo::SetShowComboButton(TShowComboButton value) {
  FShowComboButton = value;
  SetShowButton(value == scAlways || (value == scFocused && hasFocus()));
}

void TIncCombo::SetItems(const TStringList& items) {
  FItems = items;
  ItemsChanged();
}

void TIncCombo::SetValues(const TStringList& values) {
  FValues = values;
  ItemsChanged();
}

void TIncCombo::SetSorted(bool value) {
  FOptions.SetSorted(value);
}

void TIncCombo::OptionsChanged() {
  // FSortedApplied keeps changes of other options from sorting again. Turning sorting off leaves
  // the items in their present order.
  if (FOptions.Sorted() != FSortedApplied) {
    FSortedApplied = FOptions.Sorted();
    if (FSortedApplied) ItemsChanged();
  }
  if (DroppedDown()) {
    FillList();
    SyncListRow();
  }
}

void TIncCombo::ItemsChanged() {
  // Items and values arrive through separate setters. With values in use, 3 new items with no
  // values or keys yet are left unsorted; once SetValues brings 3 values, the counts agree and the
  // sort runs.
  const bool sortable = !FUseValues || FValues.Count() == FItems.Count() || FKeys.Count() == FItems.Count();
  if (FOptions.Sorted() && sortable) SortIncItems(FItems, FValues, FKeys);
  // The selection follows the text (or, with values, the value).
  if (FUseValues && !FValue.empty()) {
    SetValue(FValue);
  } else {
    int index = -1;
    for (int i = 0; i < FItems.Count() && index < 0; ++i)
      if (SameText(FirstCell(FItems[i]), Text())) index = i;
    FSearch.ItemIndex = index;
    FSearch.NearestIndex = std::max(index, 0);
    if (index >= 0) ApplyItemValue(index);
  }
  if (DroppedDown()) FillList();
}

void TIncCombo::ApplyItemValue(int index) {
  // With values in use, an item beyond the end of the values has an empty value; otherwise its
  // first cell is the value. The index must be one of FItems.
  FValue = FUseValues ? (index < FValues.Count() ? FValues[index] : std::string()) : FirstCell(FItems[index]);
}

void TIncCombo::SetItemIndex(int index) {
  // An index past the end changes nothing, while any negative index empties the text and the
  // value.
  if (index >= FItems.Count()) return;
  if (index < 0) {
    const bool changed = FSearch.ItemIndex != -1 || !text().isEmpty();
    FSearch.ItemIndex = -1;
    FValue.clear();
    setText(QString());
    if (changed) emit OnChange();
    SyncListRow();
    return;
  }
  // Choosing the item already shown gives no OnChange. A drag needs this, as it calls here for
  // every mouse move within the same row.
  if (index == FSearch.ItemIndex && Text() == FirstCell(FItems[index])) return;
  FSearch.ItemIndex = index;
  FSearch.NearestIndex = index;
  FSearch.SearchResult = FirstCell(FItems[index]);
  setText(ToQString(FSearch.SearchResult));
  ApplyItemValue(index);
  selectAll();
  emit OnChange();
  SyncListRow();
}

void TIncCombo::SetValue(const std::string& value) {
  int index = -1;
  if (FUseValues) {
    index = FValues.IndexOf(value);
  } else {
    for (int i = 0; i < FItems.Count() && index < 0; ++i)
      if (FirstCell(FItems[i]) == value) index = i;
  }
  // There may be more values than items, so a value found beyond the last item counts as no item.
  SetItemIndex(index < FItems.Count() ? index : -1);
  // Set last, because SetItemIndex overwrites or clears FValue. A value without an item is thus
  // remembered: with values in use, SetValue("7") on an empty combo leaves the text blank, and
  // ItemsChanged looks for "7" again once items or values arrive.
  FValue = value;
}

QString TIncCombo::ValueText() const { return ToQString(FValue); }

void TIncCombo::SetValueText(const QString& value) { SetValue(ToLatin1(value)); }

int TIncCombo::IndexOf(const std::string& text) const {
  // Compares the part before the first semicolon, case included: "Oslo" finds "Oslo;NO". Without a
  // semicolon the whole item is compared.
  for (int i = 0; i < FItems.Count(); ++i)
    if (FItems[i].substr(0, FItems[i].find(';')) == text) return i;
  return -1;
}

// Empties the items as well as the text and emits no OnChange itself, unlike SetItemIndex(-1).
void TIncCombo::Clear() {
  setText(QString());
  FItems.Clear();
  FKeys.Clear();
  FValues.Clear();
  FSearch = TIncSearchResult();
  FValue.clear();
  if (DroppedDown()) FillList();
}

std::string TIncCombo::GetKeyValue() const {
  // Throws when no item is chosen or the item has no key; GetKeyValueOrItem returns an empty
  // string in those cases.
  if (FSearch.ItemIndex < 0 || FSearch.ItemIndex >= FKeys.Count())
    throw EStringListError(ListIndexOutOfBounds(FSearch.ItemIndex));
  return FKeys[FSearch.ItemIndex];
}

void TIncCombo::SetKeyValue(const std::string& key) {
  const int index = FKeys.IndexOf(key);
  SetItemIndex(index);
}

bool TIncCombo::TakesNewItems() const {
  // Decides whether the combo's text itself is the result: it is when the button is never shown,
  // or when OnNewItem is connected and no validator is set. The two KeyValueOrItem methods then
  // pass over the keys.
  return FShowComboButton == scNever || (FValidator == nullptr && receivers(SIGNAL(OnNewItem(TIncCombo*))) > 0);
}

std::string TIncCombo::GetKeyValueOrItem() const {
  if (TakesNewItems()) return Text();
  if (Trim(Text()).empty()) return "";
  // With no item selected, the item of the text in any case.
  const int index = FSearch.ItemIndex >= 0 ? FSearch.ItemIndex : FItems.IndexOf(Text());
  return index >= 0 && index < FKeys.Count() ? FKeys[index] : std::string();
}

void TIncCombo::SetKeyValueOrItem(const std::string& value) {
  if (TakesNewItems()) {
    SetComboText(value);
    return;
  }
  int index = FKeys.IndexOf(value);
  if (index >= 0 && index < FItems.Count()) {
    SetItemIndex(index);
    return;
  }
  // Cleared before the lookup, so a key that is not found leaves the combo empty instead of
  // showing the previous record's item.
  SetItemIndex(-1);
  if (FLookupSource == nullptr) return;
  int key = 0;
  try {
    // Text without a leading number, or with one too large for an int, throws and is looked up as
    // key 0; "12a" is read as 12.
    key = std::stoi(Trim(value));
  } catch (const std::exception&) {
    key = 0;
  }
  std::string found;
  if (!FLookupSource->TextForKey(key, found) || found.empty()) return;
  // RefillFor puts back the text it found on entry, so the looked-up text has to be set after it.
  // If the refilled keys lack the value, that text stays without a chosen item.
  RefillFor(found);
  setText(ToQString(found));
  index = FKeys.IndexOf(value);
  if (index >= 0 && index < FItems.Count()) SetItemIndex(index);
}

void TIncCombo::SetComboText(const std::string& text) {
  // A list-style combo that cannot be blank answers an empty text with its first item, and that
  // path emits OnChange through SetItemIndex; the rest of this method emits none itself.
  if (text.empty() && ListStyle() && !FCanBeBlank && !FItems.IsEmpty()) {
    SetItemIndex(0);
    return;
  }
  setText(ToQString(text));
  // The item of that very text, else the first in another case.
  int index = -1;
  for (int i = 0; i < FItems.Count() && index < 0; ++i)
    if (FirstCell(FItems[i]) == text) index = i;
  for (int i = 0; i < FItems.Count() && index < 0; ++i)
    if (SameText(FirstCell(FItems[i]), text)) index = i;
  FSearch.ItemIndex = index;
  FSearch.NearestIndex = std::max(index, 0);
  if (index >= 0)
    ApplyItemValue(index);
  else
    FValue.clear();
  if (hasFocus()) selectAll();
  SyncListRow();
}

// --- typing ---

void TIncCombo::Beep() { QApplication::beep(); }

void TIncCombo::ShowText(const std::string& text, int selectFrom) {
  setText(ToQString(text));
  // The negative length selects backwards from the end and leaves the caret after the typed part.
  // For "Berlin" with 3 typed letters, setSelection(6, -3) selects "lin" with the caret at 3.
  setSelection(static_cast<int>(text.size()), selectFrom - static_cast<int>(text.size()));
}

// Has three outcomes: a matching item is completed, a list-style combo without a match keeps its
// text and returns false, and otherwise the typed text stands alone with no item. It also returns
// false during a refill.
bool TIncCombo::SearchAndHighlight(const std::string& typed, bool beep) {
  if (FRefilling) return false;
  DoSearch(typed);
  // The found item is compared once more through the method, so OnCompareSearchText has a say in
  // whether it is completed.
  if (!typed.empty() && !FItems.IsEmpty() && CompareSearchText(typed, FSearch.SearchResult, false, false)) {
    FTyped = typed;
    ShowText(FSearch.SearchResult, static_cast<int>(typed.size()));
    if (FSearch.ItemIndex >= 0)
      ApplyItemValue(FSearch.ItemIndex);
    else
      FValue.clear();
  } else if (ListStyle() && !(typed.empty() && FCanBeBlank)) {
    if (beep) Beep();
    return false;
  } else {
    FSearch.ItemIndex = -1;
    FValue.clear();
    setText(ToQString(typed));
    setCursorPosition(static_cast<int>(typed.size()));
  }
  emit OnChange();
  SyncListRow();
  return true;
}

void TIncCombo::TypeCharacter(const QString& typedCharacter) {
  const QString character = FCharCase == ecUpperCase   ? UpperCaseText(typedCharacter)
                            : FCharCase == ecLowerCase ? LowerCaseText(typedCharacter)
                                                       : typedCharacter;
  const std::string text = Text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  // What the user typed before the caret, in the letters typed rather than
  // the completed item's.
  std::string prefix = text.substr(0, static_cast<size_t>(start));
  // After typing "ber" the edit may show "Berlin", whose prefix is "Ber". Taking "ber" from FTyped
  // makes the next letter give "berl", so text that matches no item keeps the user's own case.
  if (FTyped.size() >= prefix.size() && SameText(FTyped.substr(0, prefix.size()), prefix))
    prefix = FTyped.substr(0, prefix.size());
  // List style drops what follows the caret, edit style keeps it: typing X at position 2 of "abcd"
  // gives "abX" or "abXcd".
  const std::string typed = ListStyle() ? prefix + ToLatin1(character)
                                        : prefix + ToLatin1(character) + text.substr(static_cast<size_t>(start + length));
  // A maximum of 0 means no limit. The typed text is measured, not the completed item.
  if (MaxLength() > 0 && typed.size() > static_cast<size_t>(MaxLength())) {
    Beep();
    return;
  }
  if (ListStyle() || static_cast<size_t>(start + length) == text.size()) {
    SearchAndHighlight(typed, true);
    return;
  }
  // Edit style inside the text: no completion.
  DoSearch(typed);
  // Inside the text an item counts as chosen only if the whole text equals it apart from case.
  FSearch.ItemIndex = SameText(FSearch.SearchResult, typed) ? FSearch.NearestIndex : -1;
  setText(ToQString(typed));
  setCursorPosition(start + 1);
  emit OnChange();
}

void TIncCombo::Backspace() {
  const std::string text = Text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  if (start > 0) {
    // In list style Backspace shortens the typed part, not the completion: "Ber" with "lin"
    // selected is searched again as "Be". When the last typed letter goes, the whole text is
    // selected instead, and the next Backspace takes the branch for a full selection.
    if (ListStyle()) {
      const std::string typed = text.substr(0, static_cast<size_t>(start - 1));
      if (typed.empty())
        selectAll();
      else
        SearchAndHighlight(typed, false);
    } else {
      backspace();
      DoSearch(Text());
      FSearch.ItemIndex = SameText(FSearch.SearchResult, Text()) ? FSearch.NearestIndex : -1;
      emit OnChange();
    }
  } else if (length > 0 && length == static_cast<int>(text.size())) {
    if (FCanBeBlank || !ListStyle()) {
      setText(QString());
      FSearch.ItemIndex = -1;
      FValue.clear();
    }
    emit OnChange();
  } else if (length > 0) {
    del();
    emit OnChange();
  }
}

void TIncCombo::DeleteForward() {
  const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  const bool wholeText = length > 0 && length == static_cast<int>(text().size());
  // A list-style combo that cannot be blank refuses to delete its whole text.
  if (wholeText && ListStyle() && !FCanBeBlank) return;
  del();
  // In list style the text behind the caret counts as completion and is dropped before the search.
  const std::string typed = ListStyle() ? Text().substr(0, static_cast<size_t>(cursorPosition())) : Text();
  if (typed.empty()) {
    FSearch.ItemIndex = -1;
    FValue.clear();
    setText(QString());
    emit OnChange();
    return;
  }
  // When the search refuses, the shortened text is shown without completion.
  if (!SearchAndHighlight(typed, false)) setText(ToQString(typed));
}

void TIncCombo::MoveSelection(int key) {
  if (FItems.IsEmpty()) return;
  // The first arrow or page key only opens the list; moving starts with the next one.
  if (!DroppedDown()) {
    DropDown();
    return;
  }
  // Only the first of a run of moves saves the choice, so CancelListMoves goes back to before the
  // whole run. Typing resets the flag and so starts a new run.
  if (!FMovedInList) FBeforeListMoves = CurrentChoice();
  FMovedInList = true;
  // With no item chosen, the first move lands on the nearest item and does not step past it.
  if (FSearch.ItemIndex < 0) {
    SetItemIndex(FSearch.NearestIndex);
    return;
  }
  const int last = FItems.Count() - 1;
  // A page is one row less than the list shows, so one row stays in view: 20 items with 8 rows
  // give 7. The outer limit keeps the step at 1 for a single item.
  const int page = std::max(1, std::min(FOptions.MaxRows(), FItems.Count()) - 1);
  int index = FSearch.ItemIndex;
  switch (key) {
    case Qt::Key_Up: index = std::max(0, index - 1); break;
    case Qt::Key_Down: index = std::min(last, index + 1); break;
    case Qt::Key_PageUp: index = std::max(0, index - page); break;
    case Qt::Key_PageDown: index = std::min(last, index + page); break;
  }
  SetItemIndex(index);
  selectAll();
}

void TIncCombo::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (isReadOnly() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) &&
                       !event->matches(QKeySequence::Paste) && !event->matches(QKeySequence::Cut))) {
    TQorComboEdit::keyPressEvent(event);
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    MoveSelection(key);
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DroppedDown()) {
    CloseUp();
  } else if (key == Qt::Key_Escape && DroppedDown()) {
    // Escape goes back to the state before the list opened, including text typed since then;
    // closing by the button undoes only the list moves.
    RestoreChoice(FBeforeDropDown);
    CloseUp();
  } else if (key == Qt::Key_Backspace) {
    FMovedInList = false;
    Backspace();
  } else if (key == Qt::Key_Delete) {
    FMovedInList = false;
    DeleteForward();
  } else if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
    FMovedInList = false;
    const std::string before = Text();
    const int selectionFrom = selectionStart(), selectionLength = static_cast<int>(selectedText().size());
    // The base edit does the paste or cut and the result is searched afterwards. If a list-style
    // combo has no match, the text from before comes back.
    TQorComboEdit::keyPressEvent(event);
    if (!SearchAndHighlight(Text(), false)) {
      setText(ToQString(before));
      setSelection(selectionFrom, selectionLength);
    }
  } else if (!event->text().isEmpty() && event->text()[0].isPrint()) {
    FMovedInList = false;
    TypeCharacter(event->text().left(1));
  } else {
    // Moving the caret makes the whole text the typed one.
    if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right) FTyped = Text();
    TQorComboEdit::keyPressEvent(event);
    return;
  }
  event->accept();
}

// --- entering and leaving ---

void TIncCombo::ButtonClick() {
  TQorComboEdit::ButtonClick();
  if (DroppedDown()) {
    // Closing the list by its button picks nothing, as a click elsewhere.
    CancelListMoves();
    CloseUp();
  } else {
    DropDown();
  }
  setFocus();
}

void TIncCombo::DoEnter() {
  // DoExit returns to these three if the text left behind is neither an item nor accepted as a new
  // one.
  FTextAtEntry = Text();
  FValueAtEntry = FValue;
  FIndexAtEntry = FSearch.ItemIndex;
  FTyped.clear();
  if (FShowComboButton == scFocused) SetShowButton(true);
  // Selecting everything before Refill makes GetTypedText return the whole text, so the lookup is
  // asked for the present entry and not for the part before the caret.
  selectAll();
  FEnteredByUser = true;
  if (!text().isEmpty()) Refill();
  TQorComboEdit::DoEnter();
}

void TIncCombo::focusOutEvent(QFocusEvent* event) {
  // Tab takes what the open list shows, as Enter does; a click elsewhere or
  // another window does not.
  if (DroppedDown() && event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason)
    CancelListMoves();
  CloseUp();
  TQorComboEdit::focusOutEvent(event);
}

void TIncCombo::DoExit() {
  CloseUp();
  if (FShowComboButton == scFocused) SetShowButton(false);
  bool found = false;
  for (int i = 0; i < FItems.Count() && !found; ++i) found = SameText(FirstCell(FItems[i]), Text());
  // An empty text may stay only where the combo can be blank; other text without an item needs a
  // connected OnNewItem.
  if (!found && !(Text().empty() && FCanBeBlank)) {
    FAcceptNewItem = receivers(SIGNAL(OnNewItem(TIncCombo*))) > 0;
    if (FAcceptNewItem) {
      try {
        // A handler can refuse the new item by throwing, which brings back the text, value and
        // item from entry.
        emit OnNewItem(this);
      } catch (const std::exception&) {
        FAcceptNewItem = false;
      }
    }
    if (!FAcceptNewItem) {
      setText(ToQString(FTextAtEntry));
      FValue = FValueAtEntry;
      FSearch.ItemIndex = FIndexAtEntry;
    }
  }
  if (!text().isEmpty() && FItems.IsEmpty()) Refill();
  // CloseUp validates the text and lowers this flag itself, so once the list has been closed in a
  // visit this step is passed over.
  if (FEnteredByUser) {
    FEnteredByUser = false;
    const std::string typed = GetTypedText();
    if (FValidator == nullptr || FValidator->Validate(this, typed))
      if (FAcceptor != nullptr) FAcceptor->Accept(this, typed);
  }
  TQorComboEdit::DoExit();
}

// --- the list ---

bool TIncCombo::DroppedDown() const { return FList->isVisible(); }

void TIncCombo::DropDown() {
  if (isReadOnly() || DroppedDown()) return;
  // Saved before OnDropDown, whose handler may change the items or the text. The signal in turn
  // comes before FillList, so items set by the handler appear in the list.
  FBeforeDropDown = CurrentChoice();
  FMovedInList = false;
  emit OnDropDown();
  FillList();
  FList->show();
  SyncListRow();
}

TIncCombo::TChoice TIncCombo::CurrentChoice() const {
  return {Text(), FValue, FSearch.ItemIndex};
}

void TIncCombo::RestoreChoice(const TChoice& choice) {
  const int index = choice.Index;
  // The saved index is used only if that item still has the saved text, since a refill may have
  // moved it; otherwise the text is looked up again.
  if (index >= 0 && index < FItems.Count() && FirstCell(FItems[index]) == choice.Text) {
    SetItemIndex(index);
  } else {
    // No item was chosen (or the items were refilled): the text as it was.
    const bool changed = Text() != choice.Text;
    setText(ToQString(choice.Text));
    FSearch.ItemIndex = -1;
    for (int i = 0; i < FItems.Count() && FSearch.ItemIndex < 0; ++i)
      if (FirstCell(FItems[i]) == choice.Text) FSearch.ItemIndex = i;
    FSearch.NearestIndex = std::max(FSearch.ItemIndex, 0);
    if (changed) emit OnChange();
  }
  // Set after SetItemIndex, which would overwrite it with the item's value.
  FValue = choice.Value;
  FTyped.clear();
  selectAll();
}

void TIncCombo::CancelListMoves() {
  // Has to run before CloseUp, which clears FMovedInList and with it the chance to go back.
  if (FMovedInList) RestoreChoice(FBeforeListMoves);
  FMovedInList = false;
}

void TIncCombo::CloseUp() {
  // Leaving the control calls this more than once; for a closed list the validator and OnCloseUp
  // are not run again.
  if (!DroppedDown()) return;
  StopScrollTimer();
  FDragging = false;
  FList->hide();
  FMovedInList = false;
  if (FValidator != nullptr) FValidator->Validate(this, Text());
  FEnteredByUser = false;
  emit OnCloseUp();
}

void TIncCombo::UpdateItemInformation() {
  int columns = 1;
  for (int i = 0; i < FItems.Count(); ++i) columns = std::max(columns, CellCount(FItems[i]));
  // A ColCount above 0 limits the columns measured, while the count handed to the options comes
  // from the items alone.
  const int shown = FOptions.ColCount() > 0 ? FOptions.ColCount() : columns;
  const QFontMetrics metrics(FList->font());
  const QFontMetrics titleMetrics(FOptions.TitleFont());
  std::vector<int> widths(static_cast<size_t>(shown), 0);
  for (int column = 0; column < shown; ++column) {
    int& width = widths[static_cast<size_t>(column)];
    std::string cell;
    if (FOptions.Titles() && GetStringCell(FOptions.TitleText(), column, cell))
      width = titleMetrics.horizontalAdvance(ToQString(cell)) + 8;
    for (int row = 0; row < FItems.Count(); ++row)
      if (GetStringCell(FItems[row], column, cell))
        width = std::max(width, metrics.horizontalAdvance(ToQString(cell)) + 8);
  }
  FOptions.SetItemInformation(columns, std::move(widths));
}

void TIncCombo::FillList() {
  UpdateItemInformation();
  const int columns = FOptions.ColCount() > 0 ? FOptions.ColCount() : FOptions.ComputedColCount();
  // An empty list keeps one blank row, so it still has a height.
  const int rows = std::max(1, FItems.Count());
  FList->clear();
  FList->setColumnCount(columns);
  FList->setRowCount(rows);
  FList->setShowGrid(FOptions.ColLines() || FOptions.RowLines());
  QPalette palette = FList->palette();
  palette.setColor(QPalette::Base, FOptions.Color());
  FList->setPalette(palette);
  FList->setFrameShape(FOptions.Ctl3D() ? QFrame::StyledPanel : QFrame::Box);
  FList->setFrameShadow(FOptions.Ctl3D() ? QFrame::Sunken : QFrame::Plain);
  FList->verticalScrollBar()->setTracking(FOptions.ThumbTracking());
  QHeaderView* titles = FList->horizontalHeader();
  titles->setVisible(FOptions.Titles());
  titles->setFont(FOptions.TitleFont());
  QPalette titlePalette = titles->palette();
  titlePalette.setColor(QPalette::Button, FOptions.TitleColor());
  titlePalette.setColor(QPalette::Window, FOptions.TitleColor());
  titles->setPalette(titlePalette);
  const QFontMetrics metrics(FList->font());
  for (int column = 0; column < columns; ++column) {
    std::string title;
    if (FOptions.Titles() && GetStringCell(FOptions.TitleText(), column, title))
      FList->setHorizontalHeaderItem(column, new QTableWidgetItem(ToQString(title)));
    for (int row = 0; row < FItems.Count(); ++row) {
      std::string cell;
      if (GetStringCell(FItems[row], column, cell)) FList->setItem(row, column, new QTableWidgetItem(ToQString(cell)));
    }
  }
  const std::vector<int>& given = FOptions.ColumnWidths();
  const std::vector<int>& natural = FOptions.NaturalWidths();
  int total = 2;
  for (int column = 0; column < columns; ++column) {
    const auto at = static_cast<size_t>(column);
    const bool sized = at < given.size() && given[at] >= 0;
    // A given width counts digits: 10 with a zero 7 pixels wide gives 10 * 7 + 4 = 74. A negative
    // or absent width takes the measured one, so 58 becomes 62.
    const int width =
        sized ? given[at] * metrics.horizontalAdvance('0') + 4 : (at < natural.size() ? natural[at] : 0) + 4;
    FList->setColumnWidth(column, width);
    total += width;
  }
  const int rowHeight = metrics.height() + 3 + (FOptions.RowLines() ? 1 : 0);
  for (int row = 0; row < rows; ++row) FList->setRowHeight(row, rowHeight);
  // A MaxRows of 0 or less shows one row. With 20 items and a MaxRows of 8, 8 rows show and the
  // scroll bar's width is added to the total.
  const int shownRows = std::min(FOptions.MaxRows() > 0 ? FOptions.MaxRows() : 1, rows);
  const bool scrolls = rows > shownRows;
  if (scrolls) total += FList->verticalScrollBar()->sizeHint().width();
  // A positive Width is taken as it is and -1 means the width of the edit; other values fit the
  // columns but never go below the edit's width.
  const int listWidth = FOptions.Width() > 0     ? FOptions.Width()
                        : FOptions.Width() == -1 ? width()
                                                 : std::max(total, width());
  titles->setStretchLastSection(true);
  int height = shownRows * rowHeight + 4;
  if (FOptions.Titles()) height += titles->sizeHint().height();
  FList->resize(listWidth, height);
  PlaceList();
}

void TIncCombo::PlaceList() {
  PlacePopup(this, FList, FOptions.AlignHorizontally() == daRight);
  // PlacePopup has already placed the list, so top alignment changes only the height on screen,
  // and only if there is room. With the edit at 100 and a list 120 high, above is -20, and on a
  // screen starting at 0 the list stays put.
  if (FOptions.AlignVertically() != daTop) return;
  // Above the edit where it fits there.
  const int above = mapToGlobal(QPoint(0, 0)).y() - FList->height();
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr || above >= screen->availableGeometry().top()) FList->move(FList->x(), above);
}

void TIncCombo::SyncListRow() {
  if (!DroppedDown()) return;
  const int last = std::max(0, FItems.Count() - 1);
  // Without a chosen item the list scrolls to the nearest one but selects no row. The limit guards
  // against an index left from a longer list.
  const int row = std::min(FSearch.ItemIndex >= 0 ? FSearch.ItemIndex : FSearch.NearestIndex, last);
  FList->clearSelection();
  FList->setCurrentCell(row, 0, FSearch.ItemIndex >= 0 ? QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows
                                                       : QItemSelectionModel::NoUpdate);
  FList->scrollTo(FList->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
}

bool TIncCombo::event(QEvent* event) {
  // An Alt shortcut of the window (or any Alt key but the list's own
  // arrows) cancels the open list before it acts.
  if (event->type() == QEvent::ShortcutOverride && DroppedDown() &&
      IsWindowAltShortcut(*static_cast<QKeyEvent*>(event))) {
    CancelListMoves();
    CloseUp();
  }
  return TQorComboEdit::event(event);
}

bool TIncCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FList->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        // Handled events do not reach the table, so it cannot move its own selection apart from
        // FSearch.
        return ListMouse(static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        break;
    }
  }
  return TQorComboEdit::eventFilter(watched, event);
}

bool TIncCombo::ListMouse(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool inside = FList->viewport()->rect().contains(at);
  const int row = inside ? FList->rowAt(at.y()) : -1;
  // Excludes the blank row that stands in an empty list.
  const bool onRow = row >= 0 && row < FItems.Count();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (event->button() != Qt::LeftButton || isReadOnly()) return true;
      FDragging = true;
      FDragPos = at;
      // The timer starts with the press, even inside the list, so that the list can scroll once
      // the pointer is dragged out of it.
      StartScrollTimer(ScrollInterval(0));
      if (onRow) SetItemIndex(row);
      return true;
    case QEvent::MouseMove:
      if (!FDragging || !(event->buttons() & Qt::LeftButton)) return false;
      FDragPos = at;
      if (onRow) SetItemIndex(row);
      return true;
    case QEvent::MouseButtonRelease:
      if (event->button() != Qt::LeftButton) return true;
      StopScrollTimer();
      if (!isReadOnly() && onRow) SetItemIndex(row);
      FDragging = false;
      // Releasing outside keeps the list open with the last row reached.
      if (inside) CloseUp();
      return true;
    default:
      return false;
  }
}

std::chrono::milliseconds TIncCombo::ScrollInterval(int distance) {
  // Scrolling gets faster with the distance in pixels: up to 3 it waits 250 ms, at 10 it waits 295
  // - 150 = 145 ms, and from 20 on the result is held at 0.
  return std::chrono::milliseconds(distance > 2 ? std::max(0, 295 - 15 * distance) : 250);
}

void TIncCombo::StartScrollTimer(std::chrono::milliseconds interval) {
  // Stopping the old timer first keeps at most one running.
  StopScrollTimer();
  if (FTimerDispatcher == &db::MainDispatcher()) DeliverMainDispatchOnQtLoop();
  QPointer<TIncCombo> alive(this);
  FScrollTimer = FTimerDispatcher->StartTimer(FTimerDispatcher->Now() + interval, [alive] {
    if (alive == nullptr) return;
    alive->FScrollTimer.reset();
    alive->ScrollTick();
  });
}

void TIncCombo::StopScrollTimer() {
  if (FScrollTimer) FTimerDispatcher->StopTimer(*FScrollTimer);
  FScrollTimer.reset();
}

void TIncCombo::ScrollTick() {
  if (!FDragging || !DroppedDown()) return;
  const int height = FList->viewport()->height();
  int distance = 0;
  int step = 0;
  if (FDragPos.y() < 0) {
    distance = -FDragPos.y();
    step = -1;
  } else if (FDragPos.y() >= height) {
    // The first pixel below the viewport has y equal to height, so the 1 makes its distance 1 and
    // not 0.
    distance = FDragPos.y() - height + 1;
    step = 1;
  }
  if (step != 0 && !FItems.IsEmpty()) {
    const int from = FSearch.ItemIndex >= 0 ? FSearch.ItemIndex : FSearch.NearestIndex;
    // At either end the clamp repeats the same index, and SetItemIndex then returns without
    // another OnChange.
    SetItemIndex(std::clamp(from + step, 0, FItems.Count() - 1));
  }
  // Each timer fires once, so the tick starts the next one, even with the pointer inside the list,
  // until the drag ends or the list closes.
  StartScrollTimer(ScrollInterval(distance));
}

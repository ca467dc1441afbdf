/*
 * Runs a row of live cell editors laid over an edit grid's selected row. AddColumn builds an
 * editor per column and makes the panel its event filter, so focus and key events reach
 * eventFilter before the editor. Entry notes the cell's text and the displayed row, exit has the
 * grid save the editors, and navigation keys go through ExecuteKey to EditConrolKeyDown, which
 * picks another editor or moves the row. The lists of editors, types, widths and editable flags
 * share one index, the column number. The first-generation panel at the end overrides parts of
 * this and moves the focus after a delay.
 */
#include "ui/controls/edit_grid_panel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegion>
#include <cmath>

#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The text a cell editor had when the focus entered it.
const char* const TextAtEnterProperty = "textAtEnter";

// An editor spans 3 to 22 of the 25 pixels; a ctEdit one, which AddColumn places two pixels lower,
// ends at 24 and still fits.
constexpr int kPanelHeight = 25;
constexpr int kEditorTop = 3;
constexpr int kEditorHeight = 19;

bool IsTextKind(TColumnTypev3 type) {
  return type == ctAmount || type == ctCombo || type == ctEdit || type == ctDate;
}

std::string EditorText(const QWidget* editor) {
  if (auto* edit = qobject_cast<const QLineEdit*>(editor)) return ToLatin1(edit->text());
  if (auto* combo = qobject_cast<const QComboBox*>(editor)) return ToLatin1(combo->currentText());
  return {};
}

// The first cast that matches takes the text. A push button matches none of them and keeps its
// caption.
void SetEditorText(QWidget* editor, const std::string& text) {
  if (auto* combo = qobject_cast<TIncCombo*>(editor)) {
    combo->SetComboText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(ToQString(text));
  } else if (auto* keyCombo = qobject_cast<TQorKeyValueComboBase*>(editor)) {
    keyCombo->SetText(text);
  }
}

void SelectEditorText(QWidget* editor) {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
}

bool IsBlankText(const std::string& text) {
  return ToQString(text).trimmed().isEmpty();
}

// An amount editor shows a left empty amount as zero, so a zero amount counts
// as blank like an empty text; otherwise a row walked through would never be
// blank again.
bool IsBlankEditorValue(const QWidget* editor) {
  const std::string text = EditorText(editor);
  if (IsBlankText(text)) return true;
  if (!qobject_cast<const TQorMoneyEditBase*>(editor)) return false;
  try {
    return MoneyTextToCurrency(text) == Currency();
  } catch (const std::exception&) {
    // Text that cannot be read as money is still content, so the cell is not blank.
    return false;
  }
}

// Clears a flag on leaving the scope, also when an exception passes.
class TPanelFlagScope {
 public:
  // Holds a reference, so the flag must outlive the scope. Scopes on one flag must not nest: the
  // inner one's end would clear it for the outer one too.
  explicit TPanelFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TPanelFlagScope() { FFlag = false; }
  TPanelFlagScope(const TPanelFlagScope&) = delete;
  TPanelFlagScope& operator=(const TPanelFlagScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

TQORTestEditGridComponentPanelv3::TQORTestEditGridComponentPanelv3(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(kPanelHeight);
  setAutoFillBackground(false);
}

// The panel becomes the parent of each editor. A type without a return of its own falls through to
// the text editor, so the result is not null and AddColumn can use it unchecked.
QWidget* TQORTestEditGridComponentPanelv3::CreateEditor(TColumnTypev3 type) {
  switch (type) {
    case ctAmount:
      return new TQORTestEditGridAmountEditv3(this);
    case ctButton:
      return new TQORTestEditGridButtonv3(this);
    case ctCombo:
      return new TQORTestEditGridComboBoxv3(this);
    case ctDate:
      return new TQORTestEditGridDateEditv3(this);
    case ctMaskEdit:
      return new TQORTestEditGridMaskEditv3(this);
    case ctEdit:
      break;
  }
  return new TQORTestEditGridTextEditv3(this);
}

// The left edge is taken before the width is added: columns of 60 and 40 start at x 2 and 62 and
// make the panel 104 wide.
void TQORTestEditGridComponentPanelv3::AddColumn(const TQORTestListColumnv3& column, int maxLength) {
  const int left = 2 + FTotalWidth;
  QWidget* editor = CreateEditor(column.ColumnType);
  FEditors.emplace_back(editor);
  FTypes.push_back(column.ColumnType);
  FEditable.push_back(column.ReadOnly ? 0 : 1);
  FDesignWidths.push_back(column.Width);
  FTotalWidth += column.Width;
  editor->setGeometry(left, column.ColumnType == ctEdit ? kEditorTop + 2 : kEditorTop, column.Width, kEditorHeight);
  editor->setToolTip(ToQString(column.ColumnHint));
  editor->installEventFilter(this);

  if (auto* combo = qobject_cast<TIncCombo*>(editor)) {
    if (maxLength > 0) combo->SetMaxLength(maxLength);
    combo->SetSorted(column.SortPickList);
    if (!column.PickList.IsEmpty()) combo->SetItems(column.PickList);
    combo->SetStyle(csIncSearchEdit);
    combo->SetShowComboButton(scFocused);
    combo->setFrame(false);
    auto& options = combo->DropDownOptions();
    options.SetTitles(column.DropDownOptions.Titles);
    options.SetTitleText(column.DropDownOptions.TitleText);
    if (!column.DropDownOptions.ColWidths.empty()) options.SetColWidths(column.DropDownOptions.ColWidths);
    options.SetWidth(column.DropDownOptions.Width);
    connect(combo, &TIncCombo::OnCloseUp, this, [this, combo] {
      if (auto* gridCombo = qobject_cast<TQORTestEditGridComboBoxv3*>(combo)) {
        // The list can close with a text but no selected item. If the trimmed text is in the list,
        // its item is selected first, so that the recolouring and the close-up event already see
        // the selection.
        const std::string text = ToLatin1(ToQString(gridCombo->Text()).trimmed());
        if (gridCombo->ItemIndex() < 0 && !text.empty() && gridCombo->IndexOf(text) >= 0)
          gridCombo->SetItemIndex(gridCombo->IndexOf(text));
        gridCombo->Recolour();
      }
      DoOnColumnCloseUp();
    });
  } else if (auto* keyCombo = qobject_cast<TQORComboBox*>(editor)) {
    keyCombo->setMaxCount(std::max(keyCombo->maxCount(), 1));
    for (int i = 0; i < column.PickList.Count(); ++i) keyCombo->AddItem(column.PickList[i]);
    if (column.SortPickList) keyCombo->model()->sort(0);
    connect(keyCombo, &TQORComboBox::OnCloseUp, this, &TQORTestEditGridComponentPanelv3::DoOnColumnCloseUp);
  } else if (auto* amount = qobject_cast<TQorMoneyEditBase*>(editor)) {
    amount->SetShowButton(ShowCalcButton);
    amount->SetDisableAlignment(DisableAlignment);
    if (auto* amountv3 = qobject_cast<TQORTestCurrencyEditv3*>(editor)) {
      if (maxLength > 0) amountv3->SetMaxLength(maxLength);
      amountv3->SetDecimalPlaces(column.CurrencyOptions.DecimalPlaces);
      amountv3->SetShowDollarSign(column.CurrencyOptions.ShowDollarSign);
      amountv3->SetShowCommas(column.CurrencyOptions.ShowCommas);
      amountv3->SetForceNumericEntry(column.CurrencyOptions.ForceNumericEntry);
    }
  } else if (qobject_cast<TQORCalendarEdit*>(editor)) {
    // A date edit keeps its own length and frame.
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (maxLength > 0) edit->setMaxLength(maxLength);
    if (column.ColumnType == ctMaskEdit) edit->setInputMask(ToQString(column.EditMask));
    edit->setFrame(false);
  }
  // The column type decides here and static_cast checks nothing, so an override of CreateEditor
  // must return a QPushButton for ctButton.
  if (column.ColumnType == ctButton) {
    static_cast<QPushButton*>(editor)->setText(ToQString(column.DefaultValue));
    if (column.DefaultValue.empty()) static_cast<QPushButton*>(editor)->setText("...");
    connect(static_cast<QPushButton*>(editor), &QPushButton::clicked, this, [this, editor] {
      if (OnColumnClick) OnColumnClick(editor, GetCurrentColumnNbr());
    });
  } else {
    // Set before the change signals are connected, so the default text is not reported as a
    // change.
    SetEditorText(editor, column.DefaultValue);
    // A code column's combo tells every road (typing, the list, a paste) by
    // its own notice, as its text is set while it searches.
    if (auto* combo = qobject_cast<TIncCombo*>(editor))
      connect(combo, &TIncCombo::OnChange, this, [this, editor] {
        // Text put in by code while the focus is elsewhere, as when another row is loaded, is not
        // reported as a change.
        if (editor->hasFocus()) EditGridColumnOnChange(editor);
      });
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
      connect(edit, &QLineEdit::textEdited, this, [this, editor] { EditGridColumnOnChange(editor); });
  }
  // A mask editor stays visible even in a read-only column.
  editor->setVisible(!column.ReadOnly || column.ColumnType == ctMaskEdit);
  // The new width can bring a resize event, and that runs ResizeComponents over the lists, so they
  // must be complete by now.
  setFixedWidth(FTotalWidth + 4);
}

void TQORTestEditGridComponentPanelv3::Clear() {
  // The list holds QPointers: an editor already destroyed elsewhere is null here, and deleting
  // null does nothing.
  for (auto& editor : FEditors) delete editor.data();
  FEditors.clear();
  FTypes.clear();
  FEditable.clear();
  FDesignWidths.clear();
  FTotalWidth = 0;
  // This is a raw pointer to one of the deleted editors, so it would dangle if it were kept.
  FCurrent = nullptr;
}

QWidget* TQORTestEditGridComponentPanelv3::Column(int index) const {
  if (FEditors.empty()) return nullptr;
  // A negative index turns into a huge number as std::size_t, so it gives the last editor as well.
  return FEditors[std::min<std::size_t>(index, FEditors.size() - 1)];
}

std::string TQORTestEditGridComponentPanelv3::GetItem(int index) const {
  if (index < 0 || index >= EditorCount() || !IsTextKind(FTypes[index])) return {};
  return EditorText(FEditors[index]);
}

std::optional<std::string> TQORTestEditGridComponentPanelv3::GetSavedItem(int index) const {
  if (index < 0 || index >= EditorCount() || FTypes[index] == ctButton) return std::nullopt;
  if (FTypes[index] == ctMaskEdit) return EditorText(FEditors[index]);
  // An amount typed goes into its cell as the editor shows it once left,
  // as one from the calculator does.
  if (auto* money = qobject_cast<const TQorMoneyEditBase*>(FEditors[index].data())) {
    const std::string text = EditorText(FEditors[index]);
    std::string refusal;
    // Blank or refused text is not formatted; it falls through and is returned as GetItem reads
    // it.
    if (!Trim(text).empty() && money->TakesText(text, refusal)) return money->FormatText(text);
  }
  return GetItem(index);
}

void TQORTestEditGridComponentPanelv3::SetItem(int index, const std::string& value) {
  if (index < 0 || index >= EditorCount()) return;
  if (FTypes[index] == ctButton) return;
  // A mask editor takes its text here although GetItem gives "" for it, so what is set cannot be
  // read back through GetItem.
  SetEditorText(FEditors[index], value);
}

// Shares the width out in proportion to the design widths, rounding down, and the last editor
// takes the rest. With width 200 and designs 60 and 40, total is 4 + 61 + 41 = 106, the shares are
// 113 and 75, used is 194, and the last editor grows by 6 to 81. A grid narrower than used takes
// the difference off the last editor again.
void TQORTestEditGridComponentPanelv3::ResizeComponents(int width) {
  if (width == -1) width = this->width();
  // Without columns the calls to back() below would have no element to return.
  if (FDesignWidths.empty()) return;
  int total = 4;
  for (int design : FDesignWidths) total += design + 1;
  int used = 4;
  int left = 2;
  std::vector<int> widths;
  for (std::size_t i = 0; i < FEditors.size(); ++i) {
    const int w = static_cast<int>(std::trunc(double(width) * FDesignWidths[i] / total));
    used += w + 1;
    widths.push_back(w);
    FEditors[i]->setGeometry(left + 2, kEditorTop, w, kEditorHeight);
    left += w + 1;
  }
  QWidget* last = FEditors.back();
  int lastWidth = widths.back();
  if (width + 2 > used) lastWidth += width - used;
  if (FGrid && FGrid->GetGridWidth() < used) lastWidth -= used - FGrid->GetGridWidth();
  last->resize(std::max(lastWidth, 0), kEditorHeight);
  SetRegions();
}

void TQORTestEditGridComponentPanelv3::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ResizeComponents(-1);
}

// Must run again whenever an editor is shown, hidden or moved, as the mask does not follow by
// itself. isHidden looks at the editor's own state, so the shape comes out right even while the
// panel is not on screen.
void TQORTestEditGridComponentPanelv3::SetRegions() {
  QRegion region;
  for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) region += child->geometry();
  // An empty mask would show the whole panel.
  setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

// isVisible also needs every parent shown, so no editor passes while the panel itself is hidden.
// Null gives false, which lets callers pass an unset or destroyed control.
bool TQORTestEditGridComponentPanelv3::CanTakeFocus(const QWidget* control) {
  return control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus;
}

void TQORTestEditGridComponentPanelv3::SetFocustoFirstControl() {
  for (auto& editor : FEditors)
    if (CanTakeFocus(editor)) return FocusControl(editor);
}

void TQORTestEditGridComponentPanelv3::SetFocustoLastControl() {
  for (auto it = FEditors.rbegin(); it != FEditors.rend(); ++it)
    if (CanTakeFocus(*it)) return FocusControl(*it);
}

bool TQORTestEditGridComponentPanelv3::CanFocustoFirstControl() const {
  for (auto& editor : FEditors)
    if (CanTakeFocus(editor)) return true;
  return false;
}

// In an active window setFocus delivers the focus events before it returns, so the old cell's exit
// and the new cell's entry have run by the time the text is selected.
void TQORTestEditGridComponentPanelv3::FocusEditorNow(QWidget* editor) {
  if (!CanTakeFocus(editor)) return;
  editor->setFocus(Qt::TabFocusReason);
  SelectEditorText(editor);
}

void TQORTestEditGridComponentPanelv3::FocusControl(QWidget* editor) {
  FocusEditorNow(editor);
}

void TQORTestEditGridComponentPanelv3::FocusPrior() {
  if (CanTakeFocus(PriorFormControl)) PriorFormControl->setFocus(Qt::BacktabFocusReason);
}

void TQORTestEditGridComponentPanelv3::FocusNext() {
  QWidget* next = NextFormControl;
  // With a handler set, the panel does not move the focus itself; that is left to the handler.
  if (OnNextControl) return OnNextControl(this, next);
  if (CanTakeFocus(next)) next->setFocus(Qt::TabFocusReason);
}

// A RequiredColumnNbr past the last editor falls back to column 0, as 5 does with three editors.
// The event comes last and can overrule the result either way. Without editors the row is valid
// and the event is not raised.
void TQORTestEditGridComponentPanelv3::IsRowValid(bool& valid) const {
  valid = true;
  if (FEditors.empty()) return;
  const int required = RequiredColumnNbr > GetCount() ? 0 : RequiredColumnNbr;
  if (IsBlankText(GetItem(required))) valid = false;
  if (OnIsRowValid) OnIsRowValid(const_cast<TQORTestEditGridComponentPanelv3*>(this), valid);
}

bool TQORTestEditGridComponentPanelv3::IsRowValid() const {
  bool valid = true;
  IsRowValid(valid);
  return valid;
}

// GetCount is the highest index, so the last editor is not tested: with three editors only 0 and 1
// count. Hidden editors are passed over, and the event has the last word.
bool TQORTestEditGridComponentPanelv3::IsAllBlank() const {
  bool blank = true;
  for (int i = 0; i < GetCount(); ++i)
    if (!FEditors[i]->isHidden() && !IsBlankEditorValue(FEditors[i])) blank = false;
  if (OnIsAllBlank) OnIsAllBlank(const_cast<TQORTestEditGridComponentPanelv3*>(this), blank);
  return blank;
}

// Goes by IsTextKind, so mask editors keep their text and buttons their caption.
void TQORTestEditGridComponentPanelv3::ClearRowValues() {
  for (int i = 0; i < EditorCount(); ++i)
    if (IsTextKind(FTypes[i])) SetEditorText(FEditors[i], "");
}

int TQORTestEditGridComponentPanelv3::TabOrderOf(const QWidget* editor) const {
  for (int i = 0; i < EditorCount(); ++i)
    if (FEditors[i] == editor) return i;
  return -1;
}

// FCurrent is not cleared when an editor loses the focus, so exit and close-up events still name
// the column entered last.
int TQORTestEditGridComponentPanelv3::GetCurrentColumnNbr() const {
  return FCurrent ? TabOrderOf(FCurrent) : 0;
}

// Null, as FCurrent is before the first entry, counts as closed because the casts give null.
bool TQORTestEditGridComponentPanelv3::ComboDroppedDown(const QWidget* editor) const {
  if (auto* combo = qobject_cast<const TIncCombo*>(editor)) return combo->DroppedDown();
  if (auto* keyCombo = qobject_cast<const TQorKeyValueComboBase*>(editor)) return keyCombo->DroppedDown();
  return false;
}

void TQORTestEditGridComponentPanelv3::DoOnColumnCloseUp() {
  // While FClosingByKey is set, EditConrolKeyDown has already reported this close-up, so the
  // list's own notice is dropped.
  if (!FClosingByKey && OnColumnCloseUp) OnColumnCloseUp(FCurrent, GetCurrentColumnNbr());
}

void TQORTestEditGridComponentPanelv3::EditGridColumnOnEnter(QWidget* editor) {
  if (!FRightClick && FGrid) FRememberedRow = FGrid->DisplayedRow();
  FCurrent = editor;
  if (OnColumnEnter) OnColumnEnter(editor, TabOrderOf(editor));
}

void TQORTestEditGridComponentPanelv3::EditGridColumnOnExit(QWidget* editor) {
  // If the grid has gone to another row since the entry, the editors' text belongs to the old row
  // and must not be saved into the new one.
  if (FGrid && !FRightClick && FRememberedRow == FGrid->DisplayedRow()) FGrid->SavetoListView(-1);
  if (OnColumnExit) OnColumnExit(editor, GetCurrentColumnNbr());
}

void TQORTestEditGridComponentPanelv3::EditGridColumnOnChange(QWidget* editor) {
  if (OnColumnChange) OnColumnChange(editor, GetCurrentColumnNbr());
}

bool TQORTestEditGridComponentPanelv3::IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

bool TQORTestEditGridComponentPanelv3::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(watched);
  if (!editor || TabOrderOf(editor) < 0) return QFrame::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (IsControlFocusChange(static_cast<QFocusEvent*>(event))) {
        editor->setProperty(TextAtEnterProperty, ToQString(GetItem(TabOrderOf(editor))));
        EditGridColumnOnEnter(editor);
      }
      break;
    case QEvent::FocusOut:
      if (IsControlFocusChange(static_cast<QFocusEvent*>(event))) EditGridColumnOnExit(editor);
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Escape gives up what was typed in the cell and goes no further; in a
      // cell left as it was entered it goes on to the window.
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !ComboDroppedDown(editor)) {
        const QVariant entered = editor->property(TextAtEnterProperty);
        const int index = TabOrderOf(editor);
        // A text cell entered with "12" and changed to "125" gets "12" back; a second Escape finds
        // no difference and goes on. GetItem gives "" for button and mask editors, so they have no
        // difference to undo.
        if (!entered.isValid() || GetItem(index) == ToLatin1(entered.toString())) break;
        SetItem(index, ToLatin1(entered.toString()));
        return true;
      }
      if (!IsNavigationKey(key->key())) break;
      // Leaving the switch here lets the editor and Qt's own tab order deal with the key.
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && PassesTab(editor)) break;
      // Arrows belong to an open list; Alt with an arrow opens or closes it.
      if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
          (ComboDroppedDown(editor) || (key->modifiers() & Qt::AltModifier)))
        break;
      ExecuteKey(editor, key);
      // Tab and Enter never reach the editor (nor the form's focus chain).
      return true;
    }
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

bool TQORTestEditGridComponentPanelv3::ExecuteKey(QWidget* editor, QKeyEvent* event) {
  // Brings the key into one form for the handler, which compares Shift exactly. Enter on the
  // keypad loses its keypad flag, and Backtab becomes Tab with Shift.
  TQORTestKeyPressObject keyPress{editor, event->modifiers() & ~Qt::KeypadModifier, event->key()};
  if (keyPress.Key == Qt::Key_Backtab) {
    keyPress.Key = Qt::Key_Tab;
    keyPress.Shift |= Qt::ShiftModifier;
  }
  EditConrolKeyDown(keyPress);
  // What a repaint would do after the key: lay the panel over the row again.
  if (FGrid) FGrid->CustomDrawStep();
  // Key 0 means the row moved forward. The focus is set only after the panel has been laid over
  // the new row.
  if (keyPress.Key == 0 && CanFocustoFirstControl()) {
    SetFocustoFirstControl();
    return true;
  }
  return false;
}

// Shift with Tab walks back by the editable flags; the other keys walk by CanTakeFocus. If an
// editor is found in the row, only the focus moves. Past either end, the row's state decides: a
// valid row is saved and left, a blank one may hand the focus to a neighbouring form control, and
// a partly filled one holds the user.
void TQORTestEditGridComponentPanelv3::EditConrolKeyDown(TQORTestKeyPressObject& keyPress) {
  if (FBusy) return;
  // Asked for every key that gets here, so OnIsRowValid also runs when the focus only moves within
  // the row.
  const bool valid = IsRowValid();
  const int t = TabOrderOf(keyPress.Sender);
  const int count = EditorCount();
  if (keyPress.Shift == Qt::ShiftModifier) {
    // Shift with Enter or an arrow does nothing, yet eventFilter still keeps it from the editor.
    if (keyPress.Key != Qt::Key_Tab) return;
    // A mask editor in a read-only column stays visible, so the forward walk can stop on it while
    // this one steps over it.
    int i = t - 1;
    while (i >= 0 && FEditable[i] == 0) --i;
    if (i >= 0) return FocusControl(FEditors[i]);
    if (!FGrid) return;
    const bool blank = IsAllBlank();
    if (FGrid->ItemIndex() != 0 && (valid || blank)) {
      FGrid->SavetoListView(-1);
      FGrid->DrawGridRow(false, true, -1);
    } else if (FGrid->ItemIndex() == 0 && PriorFormControl && (blank || valid)) {
      FocusPrior();
    }
    return;
  }
  const bool alt = keyPress.Shift & Qt::AltModifier;
  const bool forward = keyPress.Key == Qt::Key_Return || keyPress.Key == Qt::Key_Enter || keyPress.Key == Qt::Key_Tab ||
                       (keyPress.Key == Qt::Key_Down && !alt);
  const bool back = keyPress.Key == Qt::Key_Up && !alt;
  if (!forward && !back) return;
  int j;
  if (forward) {
    // With four editors and the one at 2 hidden, Enter in column 1 goes to 3. From 3, j becomes 4,
    // the count, which means the end of the row.
    j = t + 1;
    while (j < count && !CanTakeFocus(FEditors[j])) ++j;
  } else if (t == 0) {
    // Marks Up in the first column as leaving the row at its start.
    j = -1;
  } else {
    j = t - 1;
    while (j >= 1 && !CanTakeFocus(FEditors[j])) --j;
  }
  if (j >= 0 && j < count) return FocusControl(FEditors[j]);

  if (valid && FGrid) {
    FGrid->SavetoListView(-1);
    // Must be worked out before AddRow, which can change both the selected row and the row count.
    // With three rows it holds at index 2.
    const bool atEnd = FGrid->ItemIndex() == FGrid->RowCount() - 1 && !back;
    // Keys that arrive through events raised during the row change are ignored until this scope
    // ends.
    TPanelFlagScope busy(FBusy);
    if (ComboDroppedDown(FCurrent)) {
      // The close-up is reported now, while FCurrent and the old row still stand; the flag then
      // mutes the notice that follows when the list really closes.
      DoOnColumnCloseUp();
      FClosingByKey = true;
    }
    if (back) {
      if (j == -1 && FGrid->ItemIndex() == 0)
        FocusPrior();
      else
        FGrid->DrawGridRow(false, true, -1);
    } else {
      FGrid->AddRow(true);
      // Tells ExecuteKey to put the focus on the first editor that can take it.
      keyPress.Key = 0;
    }
    // The editors still hold the old row's text and must be filled from the row now selected.
    FGrid->LoadFromListView(-1);
    // Stepping off the last row with opAllowNewRow set starts an empty row, so text loaded just
    // before is wiped.
    if (atEnd && (FGrid->Options & opAllowNewRow)) ClearRowValues();
    FClosingByKey = false;
  } else if (IsAllBlank()) {
    if (!FGrid) return;
    // A blank row is not saved here. Up leaves the grid only from its sole row, a forward key only
    // from its last row; otherwise the key has no effect.
    if (back) {
      if (FGrid->ItemIndex() == 0 && FGrid->RowCount() == 1) FocusPrior();
    } else if (FGrid->ItemIndex() == FGrid->RowCount() - 1) {
      FocusNext();
    }
  } else if (ComboDroppedDown(FCurrent)) {
    // In a partly filled row the first key only closes the open list; the next one goes to the
    // first editor.
    if (auto* combo = qobject_cast<TIncCombo*>(FCurrent)) combo->CloseUp();
    if (auto* keyCombo = qobject_cast<QComboBox*>(FCurrent)) keyCombo->hidePopup();
  } else if (count > 0) {
    FocusControl(FEditors[0]);
  }
}

TFocusThread::TFocusThread(QWidget* control, int delay) : FControl(control), FDelay(delay) {}

// The thread object deletes itself after it has finished, so a caller must not keep the returned
// pointer.
TFocusThread* TFocusThread::Create(QWidget* control, int delay) {
  auto* thread = new TFocusThread(control, delay);
  // Queued to this (main) thread: the focus moves after the thread has ended.
  connect(thread, &QThread::finished, thread, [thread] {
    thread->DoFocus();
    thread->deleteLater();
  });
  thread->start(QThread::LowestPriority);
  return thread;
}

void TFocusThread::Execute() {
  // A negative delay would become an enormous unsigned wait, so it counts as 0.
  QThread::msleep(static_cast<unsigned long>(std::max(FDelay, 0)));
}

void TFocusThread::DoFocus() {
  // setFocus can run entry and exit handlers directly. An exception from one of them is dropped
  // here, as it must not pass into Qt's event loop.
  try {
    QWidget* control = FControl;
    if (!TQORTestEditGridComponentPanelv3::CanTakeFocus(control)) return;
    control->setFocus(Qt::TabFocusReason);
    SelectEditorText(control);
  } catch (...) {
  }
}

// The first generation.

QWidget* TQORTestEditGridComponentPanel::CreateEditor(TColumnTypev3 type) {
  switch (type) {
    case ctAmount:
      return new TQORTestEditGridAmountEdit(this);
    case ctCombo:
      return new TQORTestEditGridComboBox(this);
    default:
      // Only the editor is swapped: AddColumn still records ctMaskEdit as the type, so GetItem
      // gives "" for this column as in the base class.
      return TQORTestEditGridComponentPanelv3::CreateEditor(type == ctMaskEdit ? ctEdit : type);
  }
}

// Looks at neither the right-click flag nor the remembered row, unlike the base class.
void TQORTestEditGridComponentPanel::EditGridColumnOnExit(QWidget* editor) {
  if (FGrid) FGrid->SavetoListView(-1);
  if (OnColumnExit) OnColumnExit(editor, GetCurrentColumnNbr());
}

bool TQORTestEditGridComponentPanel::PassesTab(const QWidget* editor) const {
  // A combo box thus leaves Tab and Shift+Tab to Qt's focus chain, and the panel's row logic does
  // not run for them.
  return qobject_cast<const QComboBox*>(editor) != nullptr;
}

// Reads the amount's value rather than its shown text. Being virtual, it also feeds the row check
// and the text compared on Escape.
std::string TQORTestEditGridComponentPanel::GetItem(int index) const {
  if (index >= 0 && index < EditorCount())
    if (auto* amount = qobject_cast<TQORCustomCurrencyEdit*>(FEditors[index].data()))
      return FormatCurrencyText(amount->GetCurrencyValue(), 2);
  return TQORTestEditGridComponentPanelv3::GetItem(index);
}

// The focus has not moved yet when this returns, so the grid is redrawn before the new editor is
// entered.
void TQORTestEditGridComponentPanel::FocusControl(QWidget* editor) {
  TFocusThread::Create(editor, FocusDelayMs);
}

// Hidden editors count here, so text in a read-only column keeps the row from being blank.
bool TQORTestEditGridComponentPanel::IsAllBlank() const {
  for (int i = 0; i < GetCount(); ++i)
    if (!IsBlankEditorValue(FEditors[i])) return false;
  return true;
}

bool TQORTestEditGridComponentPanel::ExecuteKey(QWidget* editor, QKeyEvent* event) {
  TQORTestKeyPressObject keyPress{editor, event->modifiers() & ~Qt::KeypadModifier, event->key()};
  if (keyPress.Key == Qt::Key_Backtab) {
    keyPress.Key = Qt::Key_Tab;
    keyPress.Shift |= Qt::ShiftModifier;
  }
  EditConrolKeyDown(keyPress);
  if (FGrid) FGrid->CustomDrawStep();
  return true;
}

// Up has no effect in this generation. The key is not set to 0 after AddRow, so ExecuteKey does
// not move the focus to the first editor.
void TQORTestEditGridComponentPanel::EditConrolKeyDown(TQORTestKeyPressObject& keyPress) {
  const bool valid = IsRowValid();
  const int t = TabOrderOf(keyPress.Sender);
  const int count = EditorCount();
  if (keyPress.Shift == Qt::ShiftModifier) {
    if (keyPress.Key != Qt::Key_Tab) return;
    int i = t - 1;
    while (i >= 0 && FEditable[i] == 0) --i;
    if (i >= 0)
      FocusControl(FEditors[i]);
    else if (valid && FGrid)
      FGrid->DrawGridRow(false, true, -1);
    return;
  }
  const int key = keyPress.Key;
  if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down) return;
  int j = t + 1;
  while (j < count && !CanTakeFocus(FEditors[j])) ++j;
  if (j < count) {
    FocusControl(FEditors[j]);
  } else if (valid && FGrid) {
    // Saved first, while the editors and the selected row still belong together.
    FGrid->SavetoListView(-1);
    FGrid->AddRow(true);
  } else if (!IsAllBlank()) {
    // A partly filled row sends the user back to its first cell; only a blank one lets the focus
    // go on to the next form control.
    if (count > 0 && CanTakeFocus(FEditors[0])) FocusControl(FEditors[0]);
  } else {
    FocusNext();
  }
}

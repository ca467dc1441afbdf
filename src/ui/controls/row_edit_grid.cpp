/*
 * Keeps a growing stack of row panels filled with live editors, and steers focus, highlight and
 * column widths across them. AddRow builds a panel and its editors from Columns, and eventFilter,
 * installed on those editors, turns their focus, mouse and key events into ColumnEnter,
 * SetSelectedRow and KeyDown. KeyDown moves the focus, which comes back through the filter as a
 * new column entry, and it may call AddRow at the end of the last row. FCurrent, FSelectedRow and
 * FLeftByFocus carry the state between these steps, and the header draws from it through
 * MarkedSection.
 */
#include "ui/controls/row_edit_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "ui/controls/edit_grid_editors.h"
#include "ui/widgets/display_info.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

// The caption row of the row edit grid; the current column's section is
// marked while editing.
class TQOREditGridHeaderControl : public QWidget {
 public:
  explicit TQOREditGridHeaderControl(TQOREditGrid* grid) : QWidget(grid), FGrid(grid) {
    setObjectName("EditGridHeaderControl");
    // The 6 pixels over the font height cover the caption's 2 pixel top offset and the 2 pixel
    // strip left unfilled below.
    setFixedHeight(fontMetrics().height() + 6);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int marked = FGrid->MarkedSection();
    int left = 0;
    for (int i = 0; i < FGrid->ColumnCount; ++i) {
      const auto& column = FGrid->Columns[i];
      // The 3 pixels equal the gap LayoutRow leaves between editors: after a column 100 wide the
      // next section starts 103 further on.
      const int width = column.Width + 3;
      const QRect section(left, 0, width, height());
      // Matching is by caption, so columns sharing a caption are marked together. The range test
      // comes first because marked is -1 when nothing is to be marked.
      const bool mark = marked >= 0 && marked < FGrid->ColumnCount && FGrid->Columns[marked].Caption == column.Caption;
      painter.fillRect(section.adjusted(1, 0, -3, -2), mark ? QColor(Qt::lightGray) : FGrid->HeaderColor());
      QFont font = painter.font();
      // The painter keeps its font from one section to the next, so bold has to be switched off as
      // well as on.
      font.setBold(mark);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(section.adjusted(font.pointSize(), 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       ToQString(column.Caption));
      left += width;
    }
  }

 private:
  TQOREditGrid* FGrid;
};

namespace {

constexpr int kRowEditorTop = 5;
constexpr int kRowEditorHeight = 20;
constexpr int kRowEditorGap = 3;

QColor ButtonFace() {
  return QApplication::palette().color(QPalette::Button);
}

QColor WindowText() {
  return QApplication::palette().color(QPalette::WindowText);
}

// At 8 bits per pixel or less the grid keeps to the system's colours.
QColor LowColourOr(const QColor& colour, const QColor& lowColour) {
  return BitsPerPixel() > 8 ? colour : lowColour;
}

void SetRowEditorColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  // Works on a copy of the widget's own palette, so colours set earlier for other roles survive,
  // such as a combo's Text when its Base changes.
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

}  // namespace

TQOREditGrid::TQOREditGrid(QWidget* parent) : QFrame(parent) {
  setObjectName("EditGrid");
  setFrameShape(QFrame::Box);
  resize(300, 200);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  FHeader = new TQOREditGridHeaderControl(this);
  FScrollBox = new QScrollArea(this);
  FScrollBox->setObjectName("EditGridScrollBox");
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // One click on a scroll bar arrow moves by one whole row.
  FScrollBox->verticalScrollBar()->setSingleStep(RowHeight);
  FRowsHost = new QWidget;
  FRowsHost->resize(0, 0);
  // The scroll area takes ownership of the host but does not resize it, so AddRow and resizeEvent
  // set its size by hand.
  FScrollBox->setWidget(FRowsHost);
  layout->addWidget(FHeader);
  layout->addWidget(FScrollBox);
  // The defaults go through their setters so that the substitution for low colour depths applies
  // to them too.
  SetRowColorOne(RowColorOne);
  SetRowColorTwo(RowColorTwo);
  SetBackgroundColor(ButtonFace());
  SetHeaderColor(ButtonFace());
  connect(FScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int position) {
    // Fires at every scroll change once a full page has gone by: with a box 150 high, 5 rows are
    // visible and positions from 150 on are reported.
    if (position >= GetVisibleRows() * RowHeight && OnVertScroll) OnVertScroll(this);
  });
}

// Here column is a position among the row's editors, not an index into Columns. Numbers out of
// range give nullptr, so callers may pass a selected row of -1 or step past the last column.
QWidget* TQOREditGrid::Editor(int row, int column) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const auto& editors = FRows[row].Editors;
  return column >= 0 && column < static_cast<int>(editors.size()) ? editors[column] : nullptr;
}

int TQOREditGrid::RowOf(const QWidget* editor) const {
  for (int r = 0; r < RowCount(); ++r)
    for (auto* e : FRows[r].Editors)
      if (e == editor) return r;
  // eventFilter relies on -1 to tell foreign widgets from the grid's own editors.
  return -1;
}

// Returns 0 both for the first editor and for a widget the grid does not hold; use RowOf to tell
// these apart.
int TQOREditGrid::ColumnNumberOf(const QWidget* editor) const {
  const int row = RowOf(editor);
  if (row < 0) return 0;
  const auto& editors = FRows[row].Editors;
  for (std::size_t i = 0; i < editors.size(); ++i)
    if (editors[i] == editor) return static_cast<int>(i);
  return 0;
}

int TQOREditGrid::GetCurrentColumnNbr() const {
  return FCurrent ? ColumnNumberOf(FCurrent) : 0;
}

int TQOREditGrid::GetVisibleRows() const {
  // Integer division leaves out a partly visible row: 200 pixels give 6.
  return FScrollBox->height() / RowHeight;
}

void TQOREditGrid::CreateColumns(TRow& row) {
  for (int c = 0; c < MaxColumns; ++c) {
    const auto& column = Columns[c];
    // Skipping makes Editors shorter than Columns, and ColumnOf keeps the way back. With captions
    // on columns 0 and 2 alone, the row has two editors and ColumnOf holds 0 and 2.
    if (column.Caption.empty()) continue;
    QWidget* editor = nullptr;
    switch (column.ColumnType) {
      case ctAmount: {
        auto* amount = new TQORTestEditGridAmountEdit(row.Panel);
        amount->SetShowButton(false);
        if (column.MaxLength > 0) amount->SetMaxLength(column.MaxLength);
        amount->setText(ToQString(column.DefaultValue));
        editor = amount;
        break;
      }
      case ctButton: {
        auto* button = new TQORTestEditGridButtonv3(row.Panel);
        if (!column.DefaultValue.empty()) button->setText(ToQString(column.DefaultValue));
        connect(button, &QPushButton::clicked, this, [this] {
          if (OnColumnClick) OnColumnClick(FCurrent, GetCurrentColumnNbr());
        });
        editor = button;
        break;
      }
      case ctCombo: {
        auto* combo = new TQORTestEditGridComboBox(row.Panel);
        for (int i = 0; i < column.PickList.Count(); ++i) combo->AddItem(column.PickList[i]);
        combo->SetText(column.DefaultValue);
        combo->Recolour();
        connect(combo, &TQORComboBox::OnCloseUp, this, [this] {
          if (OnColumnCloseUp) OnColumnCloseUp(FCurrent, GetCurrentColumnNbr());
        });
        editor = combo;
        break;
      }
      case ctDate:
        editor = new TQORTestEditGridDateEditv3(row.Panel);
        static_cast<QLineEdit*>(editor)->setText(ToQString(column.DefaultValue));
        break;
      default: {
        auto* text = new TQORTestEditGridTextEditv3(row.Panel);
        if (column.MaxLength > 0) text->setMaxLength(column.MaxLength);
        text->setText(ToQString(column.DefaultValue));
        editor = text;
        break;
      }
    }
    editor->setToolTip(ToQString(column.ColumnHint));
    editor->resize(column.Width, kRowEditorHeight);
    editor->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so values set by code do not
    // reach OnColumnChange.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
      connect(edit, &QLineEdit::textEdited, this, [this, editor] {
        if (OnColumnChange) OnColumnChange(editor, ColumnNumberOf(editor));
      });
    row.Editors.push_back(editor);
    row.ColumnOf.push_back(c);
  }
  LayoutRow(row);
}

// Places the editors from left to right, starting from the width each one has now, so callers
// resize them first. An editor that would run past the right edge is cut: with 200 available, one
// of width 60 at 150 gets 200 - 150 - 5 = 45. The next would start at 198 and come out negative,
// which is raised to 0.
void TQOREditGrid::LayoutRow(TRow& row) const {
  const int available = FScrollBox->viewport()->width();
  int left = 5;
  for (auto* editor : row.Editors) {
    int w = editor->width();
    if (available < left + w + kRowEditorGap) w = available - left - 5;
    editor->setGeometry(left, kRowEditorTop, std::max(w, 0), kRowEditorHeight);
    left += editor->width() + kRowEditorGap;
  }
}

void TQOREditGrid::AddRow() {
  if (LockWhileLoading) ScreenLock().PushScreen();
  // Pops the lock on every way out. It holds its own copy of the flag, so a handler that changes
  // LockWhileLoading during the call cannot unbalance push and pop.
  struct TUnlock {
    bool lock;
    ~TUnlock() {
      if (lock) ScreenLock().PopScreen();
    }
  } unlock{LockWhileLoading};
  const int index = RowCount();
  FRows.push_back({});
  // This reference points into FRows and holds until the next push_back, so no handler run before
  // its last use below may add a row.
  TRow& row = FRows.back();
  row.Panel = new QFrame(FRowsHost);
  row.Panel->setObjectName(QString("EntryGridPanel%1").arg(index + 1));
  row.Panel->setAutoFillBackground(true);
  row.Panel->setGeometry(0, index * RowHeight, std::max(FScrollBox->viewport()->width(), 1), RowHeight);
  FRowsHost->resize(FScrollBox->viewport()->width(), (index + 1) * RowHeight);
  CreateColumns(row);
  // A child created under a parent that is already visible stays hidden until it is shown.
  row.Panel->show();
  SetSelectedRow(index);
  if (!FNoFocus && !row.Editors.empty() && row.Editors.front()->isEnabled()) {
    FScrollBox->ensureWidgetVisible(row.Panel, 0, 0);
    row.Editors.front()->setFocus(Qt::OtherFocusReason);
  }
  // Called directly too, because a focus event arrives only if the editor could take the focus.
  // FCurrent thus moves to the new row even when its first editor is disabled.
  if (!row.Editors.empty()) ColumnEnter(row.Editors.front());
  if (OnNewRow) OnNewRow(this);
  ResizeSections();
  // OnNewRow may have moved the selection, so the new row is selected again.
  SetSelectedRow(index);
}

void TQOREditGrid::ColourRow(int index, bool selected) {
  if (index < 0 || index >= RowCount()) return;
  TRow& row = FRows[index];
  // Rows count from 0, so the top row takes RowColorTwo and the one below it RowColorOne.
  const QColor colour = selected ? palette().color(QPalette::Highlight) : index % 2 ? RowColorOne : RowColorTwo;
  SetRowEditorColour(row.Panel, QPalette::Window, colour);
  // The frame shape is also the record of the highlight that RowHighlighted reads.
  row.Panel->setFrameShape(selected ? QFrame::Panel : QFrame::NoFrame);
  row.Panel->setFrameShadow(QFrame::Sunken);
  // Editors are white on odd rows and a light grey on even rows; with 8 bits
  // per pixel or less those of even rows keep their colour.
  const bool evenShade = index % 2 == 0 && BitsPerPixel() > 8;
  if (index % 2 == 1 || evenShade)
    for (auto* editor : row.Editors)
      SetRowEditorColour(editor, QPalette::Base, evenShade ? QColor(0xF4, 0xF6, 0xF9) : QColor(Qt::white));
}

// Takes -1 or an existing row, since IsAllBlank indexes FRows with the stored value. Passing the
// remembered row again after a -1 restores its highlight.
void TQOREditGrid::SetSelectedRow(int index) {
  const int prior = FSelectedRow;
  if (index == -1) {
    ColourRow(prior, false);
    return;  // the row is remembered while nothing is highlighted
  }
  if (prior != index) ColourRow(prior, false);
  FSelectedRow = index;
  ColourRow(index, true);
}

bool TQOREditGrid::RowHighlighted(int index) const {
  // FSelectedRow cannot answer this, as it outlives the highlight once the focus has left the
  // grid.
  return index >= 0 && index < RowCount() && FRows[index].Panel->frameShape() == QFrame::Panel;
}

int TQOREditGrid::MarkedSection() const {
  return FMode == mEdit && FCurrent && !FLeftByFocus ? GetCurrentColumnNbr() : -1;
}

void TQOREditGrid::ColumnEnter(QWidget* editor) {
  // Set before the notifications because GetCurrentColumnNbr and the header's mark are worked out
  // from it.
  FCurrent = editor;
  FLeftByFocus = false;
  const int row = RowOf(editor);
  if (row >= 0) SetSelectedRow(row);
  FHeader->update();
  if (OnColumnEnter) OnColumnEnter(editor, GetCurrentColumnNbr());
}

QWidget* TQOREditGrid::GetNextColumnControl() const {
  if (FSelectedRow < 0) return nullptr;
  const int number = GetCurrentColumnNbr();
  const bool last = ColumnCount == number + 1;
  // Wraps within the same row: with 3 columns, 1 leads to 2 and 2 back to 0. Going on to the next
  // row is KeyDown's work.
  return Editor(FSelectedRow, last ? 0 : number + 1);
}

QWidget* TQOREditGrid::GetPriorColumnControl() const {
  if (FSelectedRow < 0) return nullptr;
  const int number = GetCurrentColumnNbr();
  if (number > 0) return Editor(FSelectedRow, number - 1);
  // From the first column it goes to the last column of the row above; in the top row it stays on
  // the first editor.
  if (FSelectedRow > 0) return Editor(FSelectedRow - 1, ColumnCount - 1);
  return Editor(FSelectedRow, 0);
}

std::string TQOREditGrid::EditorValue(const QWidget* editor, bool forBlankness) const {
  if (auto* amount = qobject_cast<const TQORCustomCurrencyEdit*>(editor)) {
    // The two uses differ for a zero amount: IsRowValid sees the text as shown, while IsAllBlank
    // gets an empty string. Buttons fall through to the empty result, so they do not stop a row
    // from being blank.
    if (!forBlankness) return ToLatin1(amount->text());
    const Currency value = amount->GetCurrencyValue();
    return value == Currency() ? std::string() : ToLatin1(amount->CurrencyValueText());
  }
  if (auto* edit = qobject_cast<const QLineEdit*>(editor)) return ToLatin1(edit->text());
  if (auto* combo = qobject_cast<const QComboBox*>(editor)) return ToLatin1(combo->currentText());
  return {};
}

void TQOREditGrid::IsRowValid(bool& valid) const {
  // With no row selected there is no editor to check and the row counts as valid. Otherwise the
  // first editor must hold something other than spaces or its default. OnIsRowValid runs last and
  // can overrule either result.
  valid = true;
  const QWidget* editor = Editor(FSelectedRow, RequiredColumnNbr());
  if (editor) {
    const std::string text = ToLatin1(ToQString(EditorValue(editor, false)).trimmed());
    const int column = FRows[FSelectedRow].ColumnOf[RequiredColumnNbr()];
    if (text.empty() || text == Columns[column].DefaultValue) valid = false;
  }
  if (OnIsRowValid) OnIsRowValid(const_cast<TQOREditGrid*>(this), valid);
}

bool TQOREditGrid::IsAllBlank() const {
  if (FSelectedRow < 0) return true;
  const TRow& row = FRows[FSelectedRow];
  for (std::size_t i = 0; i < row.Editors.size(); ++i) {
    const std::string text = ToLatin1(ToQString(EditorValue(row.Editors[i], true)).trimmed());
    // An untouched default counts as blank, so a row with a default of 1 in one column and spaces
    // in the others is still all blank.
    if (!text.empty() && text != Columns[row.ColumnOf[i]].DefaultValue) return false;
  }
  return true;
}

static bool CanFocusRowEditor(const QWidget* control) {
  // Null is accepted, so results of Editor can be passed straight in. The policy test keeps
  // KeyDown out of rows that SetMode(mNew) has set to NoFocus.
  return control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus;
}

void TQOREditGrid::KeyDown(QWidget* editor, int key, Qt::KeyboardModifiers shift) {
  bool valid = true;
  // Validity, blankness and the first editor are taken for the row being left; AddRow below
  // changes FSelectedRow, after which they would describe the new row.
  IsRowValid(valid);
  const bool blank = IsAllBlank();
  QWidget* first = Editor(FSelectedRow, 0);
  FCurrent = editor;
  if (shift == Qt::ShiftModifier) {
    if (key == Qt::Key_Tab && CanFocusRowEditor(GetPriorColumnControl())) GetPriorColumnControl()->setFocus();
    // Shift+Enter ends here without moving, and eventFilter still consumes it.
    return;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) return;
  const bool inLast = ColumnCount == GetCurrentColumnNbr() + 1;
  if (!inLast) {
    QWidget* next = GetNextColumnControl();
    if (CanFocusRowEditor(next))
      next->setFocus();
    else if (CanFocusRowEditor(first))
      first->setFocus();
    return;
  }
  // With 3 rows and the focus in row 2, target is 3: a valid row gets a new row 3 to go to, an
  // invalid one sends the focus back to its own start. From row 0 the target is row 1, whether row
  // 0 is valid or not.
  int target = FSelectedRow + 1;
  if (target == RowCount()) {
    if (valid) {
      AddRow();
      target = RowCount() - 1;
    } else {
      target = FSelectedRow;
    }
  }
  // From a blank row the focus goes to NextFormControl instead of the next row; if that control
  // cannot take it, no other editor is tried.
  if (blank && NextFormControl) {
    if (CanFocusRowEditor(NextFormControl)) NextFormControl->setFocus();
    return;
  }
  // The start of the row being left is the fallback, where the focus rests if the target row's
  // first editor cannot take it.
  if (CanFocusRowEditor(first)) first->setFocus();
  if (CanFocusRowEditor(Editor(target, 0))) Editor(target, 0)->setFocus();
}

bool TQOREditGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(watched);
  if (!editor || RowOf(editor) < 0) return QFrame::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (IsControlFocusChange(static_cast<QFocusEvent*>(event))) ColumnEnter(editor);
      break;
    case QEvent::FocusOut:
      if (!IsControlFocusChange(static_cast<QFocusEvent*>(event))) break;
      // FCurrent still names the editor being left, because Qt delivers FocusOut before the next
      // widget's FocusIn.
      if (OnColumnExit) OnColumnExit(editor, GetCurrentColumnNbr());
      // Left for a control outside the grid: the row is remembered, not
      // highlighted, and the header drawn plainly.
      if (QWidget* now = QApplication::focusWidget(); now == nullptr || !isAncestorOf(now)) {
        SetSelectedRow(-1);
        FLeftByFocus = true;
        FHeader->update();
      }
      break;
    case QEvent::MouseButtonPress:
      // While in mNew a press neither moves the selection nor reports a click. In each mode the
      // press still goes on to the editor.
      if (FMode != mNew) {
        SetSelectedRow(RowOf(editor));
        if (OnColumnClick) OnColumnClick(FCurrent, GetCurrentColumnNbr());
      }
      break;
    case QEvent::KeyPress: {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = keyEvent->key();
      // Enter on the keypad carries its own modifier, which would spoil the exact comparison with
      // Shift in KeyDown.
      Qt::KeyboardModifiers shift = keyEvent->modifiers() & ~Qt::KeypadModifier;
      // Qt reports Shift+Tab as Backtab; KeyDown expects Tab with Shift.
      if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift |= Qt::ShiftModifier;
      }
      // A combo does not ask for Tab: the form's tab order moves on from it.
      if (key == Qt::Key_Tab && qobject_cast<QComboBox*>(editor)) break;
      if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter) {
        if (shift == Qt::ShiftModifier) return false;
        break;
      }
      KeyDown(editor, key, shift);
      // Consumes the key, or Qt's own Tab handling would move the focus a second time.
      return true;
    }
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

void TQOREditGrid::SetColumnColors(TRow& row, TMode mode) {
  for (auto* editor : row.Editors) {
    editor->setEnabled(mode != mReadOnly);
    // Gives back the focus policy that SetMode(mNew) takes from earlier rows, so they can be
    // reached again in mEdit.
    editor->setFocusPolicy(Qt::StrongFocus);
    if (auto* combo = qobject_cast<TQORTestEditGridComboBox*>(editor)) {
      combo->SetReadOnlyTextColour(mode == mReadOnly ? InactiveCaption() : QColor());
      SetRowEditorColour(combo, QPalette::Text, mode == mReadOnly ? InactiveCaption() : WindowText());
    }
  }
}

void TQOREditGrid::UnSelectComboBoxText() {
  // Setting a line edit's cursor position drops its selection. Combos that are not editable have
  // no line edit and are passed over.
  for (auto& row : FRows)
    for (auto* editor : row.Editors)
      if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        combo->lineEdit()->setCursorPosition(0);
  if (QWidget* first = Editor(0, 0); CanFocusRowEditor(first)) first->setFocus();
}

void TQOREditGrid::SetMode(TMode value) {
  FMode = value;
  TScreenLockScope lock;
  for (int r = 0; r < RowCount(); ++r) {
    TRow& row = FRows[r];
    switch (value) {
      case mNew:
        // The last row, the one being entered, is left as it is: with 3 rows, rows 0 and 1 are
        // locked and row 2 is untouched.
        if (r == RowCount() - 1) break;
        // The panel stays enabled because a disabled parent would also disable the buttons that
        // EnableButtons keeps usable.
        row.Panel->setEnabled(true);
        for (auto* editor : row.Editors) {
          editor->setFocusPolicy(Qt::NoFocus);
          editor->setEnabled(EnableButtons && qobject_cast<QPushButton*>(editor));
        }
        break;
      case mEdit:
        row.Panel->setEnabled(true);
        SetColumnColors(row, mEdit);
        break;
      case mReadOnly:
        row.Panel->setEnabled(false);
        SetColumnColors(row, mReadOnly);
        break;
    }
  }
  // Skipped in mNew, where the call would try to pull the focus to the top row and away from the
  // one being entered.
  if (value != mNew) UnSelectComboBoxText();
  FHeader->update();
}

void TQOREditGrid::SetHeaderColor(const QColor& colour) {
  FHeaderColor = LowColourOr(colour, ButtonFace());
  FHeader->update();
}

QColor TQOREditGrid::GetBackgroundColor() const {
  return FRowsHost->palette().color(QPalette::Window);
}

void TQOREditGrid::SetBackgroundColor(const QColor& colour) {
  SetRowEditorColour(FRowsHost, QPalette::Window, LowColourOr(colour, ButtonFace()));
  FRowsHost->setAutoFillBackground(true);
}

void TQOREditGrid::SetRowColorOne(const QColor& colour) {
  RowColorOne = LowColourOr(colour, ButtonFace());
  for (int r = 0; r < RowCount(); ++r) ColourRow(r, r == FSelectedRow);
}

void TQOREditGrid::SetRowColorTwo(const QColor& colour) {
  RowColorTwo = LowColourOr(colour, QColor(0xC0, 0xDC, 0xC0));
  for (int r = 0; r < RowCount(); ++r) ColourRow(r, r == FSelectedRow);
}

void TQOREditGrid::SetAutoSizeColumns(bool value) {
  AutoSizeColumns = value;
  if (RowCount() > 0) ResizeSections();
}

void TQOREditGrid::ResizeSections() {
  if (!AutoSizeColumns || ColumnCount == 0) return;
  // Sums start from DesignWidth and not from the current Width, so repeated resizing does not pile
  // up rounding.
  int total = 10;
  for (int i = 0; i < ColumnCount; ++i) total += Columns[i].DesignWidth + 3;
  int last = ColumnCount - 1;
  const int gridWidth = width();
  int running = 10;
  if (gridWidth != total) {
    for (int i = 0; i < ColumnCount; ++i) {
      auto& column = Columns[i];
      int section = column.DesignWidth;
      if (column.AutoSize) {
        // An auto-sized column takes its share of the grid width. With design widths 100 and 84,
        // total is 10 + 103 + 87 = 200; in a grid 400 wide, an auto-sized second column gets 400 *
        // 87 / 200 = 174, while the first keeps 100.
        section = static_cast<int>(std::trunc(double(gridWidth) * (column.DesignWidth + 3) / total));
        last = i;
      }
      running += section;
      column.Width = section;
    }
  }
  const int target = gridWidth + 11;
  // Space left over goes to the last auto-sized column, or to the last column if there is none. In
  // the same example running is 284 and target 411, so the second column grows by 127 to 301.
  // Widths beyond the target are not reduced here; LayoutRow cuts the editors to fit.
  if (target > running && gridWidth != total) Columns[last].Width += target - running;
  for (auto& row : FRows) {
    for (std::size_t j = 0; j < row.Editors.size(); ++j)
      row.Editors[j]->resize(Columns[row.ColumnOf[j]].Width - 3, kRowEditorHeight);
    LayoutRow(row);
  }
  FHeader->update();
}

void TQOREditGrid::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const int width = FScrollBox->viewport()->width();
  // The host's height follows the number of rows and not the grid's height, which is what gives
  // the scroll bar its range.
  FRowsHost->resize(width, RowCount() * RowHeight);
  for (auto& row : FRows) row.Panel->resize(width, RowHeight);
  if (RowCount() > 0) ResizeSections();
}

#include "ui/controls/key_value_combo.h"

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWindow>

#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/focus_visit.h"
#include "ui/controls/read_only_input.h"
#include "ui/widgets/combo_item_match.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

bool IsListMoveKey(int key) {
  return key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Shows each event of what it watches to a function, taking none.
class TEventWatch : public QObject {
 public:
  TEventWatch(QObject* parent, std::function<void(QObject*, QEvent*)> onEvent)
      : QObject(parent), FOnEvent(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    FOnEvent(watched, event);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> FOnEvent;
};

}  // namespace

TQorKeyValueComboBase::TQorKeyValueComboBase(bool testFamily, QWidget* parent)
    : QComboBox(parent), FTestFamily(testFamily) {
  FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1;
  setMaxVisibleItems(8);
  setInsertPolicy(QComboBox::NoInsert);
  setMouseTracking(true);
  SetStyle(csDropDown);
  FRememberedStyle = FStyle;
  view()->installEventFilter(this);
  // The list's frame: it takes every press while the list is open.
  view()->parentWidget()->installEventFilter(this);
  // A closed list moved by any road (a key, a typed letter, a paste, the
  // wheel) reports the choice once; the open list reports it on closing.
  connect(this, &QComboBox::activated, this, [this] {
    if (!FDroppedDown && !FCloseUpPending) emit OnSelectionChanged();
  });
  FVisit = new TFocusVisit(
      this, [this] { DoEnter(); },
      [this] {
        if (isEditable() && !FReadOnly) FollowTypedText();
        DoExit();
      });
}

QStringList TQorKeyValueComboBase::KeyValuesProperty() const {
  QStringList keys;
  for (int i = 0; i < FKeyValues.Count(); ++i) keys << ToQString(FKeyValues[i]);
  return keys;
}

std::string TQorKeyValueComboBase::GetKeyValue() const {
  const int index = currentIndex();
  if (index < 0 || index >= FKeyValues.Count()) throw EStringListError(ListIndexOutOfBounds(index));
  return FKeyValues[index];
}

void TQorKeyValueComboBase::SetKeyValue(const std::string& key) {
  int found = -1;
  for (int i = 0; i < FKeyValues.Count() && found < 0; ++i)
    if (SameText(FKeyValues[i], key)) found = i;
  setCurrentIndex(found < count() ? found : -1);
}

std::string TQorKeyValueComboBase::Text() const { return ToLatin1(currentText()); }

void TQorKeyValueComboBase::FollowTypedText() {
  const bool typed = FTyped && currentText() == FTypedText;
  FTyped = false;
  WatchCommands(false);
  const int before = currentIndex();
  // A typed code or an item's text in another case is that item: chosen by
  // the clerk as the list's is, with the same notice.
  if (SelectComboItemOfText(this)) {
    if (typed && currentIndex() != before) emit activated(currentIndex());
    return;
  }
  if (!typed || currentIndex() < 0) return;
  // A typed text naming no item chooses none; the text stays as typed.
  const QString text = currentText();
  setCurrentIndex(-1);
  setEditText(text);
}

void TQorKeyValueComboBase::WatchCommands(bool watch) {
  if (QCoreApplication::instance() == nullptr || watch == (FCommandWatch != nullptr)) return;
  if (watch) {
    FCommandWatch = new TEventWatch(this, [this](QObject* watched, QEvent* event) {
      if (IsCommandBeforeLeaving(watched, event)) FollowTypedText();
    });
    QCoreApplication::instance()->installEventFilter(FCommandWatch);
  } else {
    FCommandWatch->deleteLater();
    QCoreApplication::instance()->removeEventFilter(FCommandWatch);
    FCommandWatch = nullptr;
  }
}

bool TQorKeyValueComboBase::IsCommandBeforeLeaving(const QObject* watched, const QEvent* event) const {
  if (!FTyped || FReadOnly || !isEditable()) return false;
  const QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || (focused != this && !isAncestorOf(focused))) return false;
  switch (event->type()) {
    case QEvent::Shortcut:
      return true;
    case QEvent::KeyPress: {
      const int key = static_cast<const QKeyEvent*>(event)->key();
      // A real key comes to the combo, which hands it to its edit.
      return (watched == this || watched == FWatchedEdit) && !FDroppedDown &&
             (key == Qt::Key_Return || key == Qt::Key_Enter);
    }
    case QEvent::MouseButtonPress: {
      const auto* target = qobject_cast<const QWidget*>(watched);
      return target != nullptr && target != this && !isAncestorOf(target) && target->window() == window() &&
             (target->focusPolicy() & Qt::ClickFocus) == 0;
    }
    default:
      return false;
  }
}

void TQorKeyValueComboBase::SetText(const std::string& text) {
  FTyped = false;
  // The selection stays; a list without an edit can only show an item.
  if (isEditable())
    setEditText(ToQString(text));
  else
    setCurrentIndex(IndexOfText(text));
}

void TQorKeyValueComboBase::SetTextProperty(const QString& text) { SetText(ToLatin1(text)); }

std::string TQorKeyValueComboBase::ItemText(int index) const { return ToLatin1(itemText(index)); }

void TQorKeyValueComboBase::AddItem(const std::string& text) { addItem(ToQString(text)); }

int TQorKeyValueComboBase::IndexOfText(const std::string& text) const {
  return findText(ToQString(text), Qt::MatchFixedString);
}

void TQorKeyValueComboBase::SetStyle(TComboBoxStyle value) {
  const std::string text = Text();
  FStyle = value;
  setEditable(value != csDropDownList);
  if (lineEdit() != nullptr && lineEdit() != FWatchedEdit) {
    FWatchedEdit = lineEdit();
    FWatchedEdit->installEventFilter(this);
    connect(FWatchedEdit, &QLineEdit::textEdited, this, [this](const QString& typed) {
      FTypedText = typed;
      FTyped = true;
      WatchCommands(true);
      if (FAutoDropDown && !FDroppedDown && !FReadOnly) showPopup();
    });
  }
  if (isEditable()) setEditText(ToQString(text));
  FitSimpleEditor();
  update();
}

void TQorKeyValueComboBase::SetAutoDropDownWidth(bool value) {
  FAutoDropDownWidth = value;
  if (value) FAutoHorizontalScroll = false;
}

void TQorKeyValueComboBase::SetAutoHorizontalScroll(bool value) {
  FAutoHorizontalScroll = value;
  if (value) FAutoDropDownWidth = false;
}

int TQorKeyValueComboBase::DropDownWidth() const { return std::max(FDropDownWidth, width()); }

void TQorKeyValueComboBase::SetDropDownWidth(int value) {
  if (FDroppedDown) hidePopup();
  FDropDownWidth = value;
  view()->setMinimumWidth(value);
}

void TQorKeyValueComboBase::SetHorizontalExtent(int value) {
  if (FDroppedDown) hidePopup();
  FHorizontalExtent = value;
  view()->setHorizontalScrollBarPolicy(value > view()->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

QSize TQorKeyValueComboBase::ItemSize(int index) const {
  if (index < 0 || index >= count()) return QSize(0, 0);
  const QFontMetrics metrics(font());
  return QSize(metrics.horizontalAdvance(itemText(index)), metrics.height());
}

void TQorKeyValueComboBase::SetHint(const std::string& hint) {
  FHint = hint;
  const size_t bar = hint.find('|');
  setToolTip(ToQString(hint.substr(0, bar)));
  setStatusTip(ToQString(bar == std::string::npos ? std::string() : hint.substr(bar + 1)));
}

void TQorKeyValueComboBase::SetReadOnly(bool value) {
  // The first call while the form is still being built (its window not yet
  // made for showing) fixes the style to return to.
  if (!FStyleFixedAtLoad && !window()->testAttribute(Qt::WA_WState_Created)) {
    FRememberedStyle = csDropDownList;
    FStyleFixedAtLoad = true;
  }
  if (value == FReadOnly) return;
  FReadOnly = value;
  if (value) {
    FEditableFocusPolicy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    if (FSimpleWhenReadOnly) {
      FRememberedStyle = FStyle;
      SetStyle(csSimple);
    }
  } else {
    setFocusPolicy(FEditableFocusPolicy);
    if (FSimpleWhenReadOnly) SetStyle(FRememberedStyle);
  }
  if (lineEdit() != nullptr) lineEdit()->setReadOnly(value);
}

void TQorKeyValueComboBase::SetSimpleWhenReadOnly(bool value) {
  if (value == FSimpleWhenReadOnly) return;
  FSimpleWhenReadOnly = value;
  if (!FReadOnly) return;
  if (value) {
    FRememberedStyle = FStyle;
    SetStyle(csSimple);
  } else {
    SetStyle(FRememberedStyle);
  }
}

void TQorKeyValueComboBase::showPopup() {
  if (FReadOnly) return;
  emit OnDropDown();
  if (FAutoDropDownWidth || FAutoHorizontalScroll) {
    if (FWidestItem == 0)
      for (int i = 0; i < count(); ++i) FWidestItem = std::max(FWidestItem, ItemSize(i).width());
    if (FAutoDropDownWidth) {
      const int scrollBar = count() > maxVisibleItems() ? FButtonWidth - 1 : 0;
      SetDropDownWidth(FWidestItem + 8 + scrollBar);
    }
    if (FAutoHorizontalScroll) SetHorizontalExtent(FWidestItem + 8);
  }
  FDroppedDown = true;
  FMovedInList = false;
  FIndexAtDropDown = currentIndex();
  QComboBox::showPopup();
}

void TQorKeyValueComboBase::hidePopup() {
  QComboBox::hidePopup();
  if (!FDroppedDown) return;
  FDroppedDown = false;
  FCloseUpPending = true;
  // After the list's own choice of a clicked item has been applied.
  QTimer::singleShot(0, this, &TQorKeyValueComboBase::CloseUpStep);
}

void TQorKeyValueComboBase::CloseUpStep() {
  if (FClosedByKey && FAutoDropDown) {
    const std::string typed = ToLatin1(isEditable() ? currentText() : QString());
    const int index = FPickedIndex;
    setCurrentIndex(index);
    if (FTestFamily && index < 0 && isEditable()) setEditText(ToQString(typed));
  }
  FCloseUpPending = false;
  emit OnSelectionChanged();
  emit OnCloseUp();
  FClosedByKey = false;
}

void TQorKeyValueComboBase::PickTypedEntry() {
  const bool highlighted = FMovedInList && view()->currentIndex().isValid();
  if (isEditable() && !highlighted) {
    const std::string typed = Text();
    const int index = ComboItemOfTypedText(this, currentText());
    setCurrentIndex(index);
    // No item: the forms' family puts the typed text back; in the first
    // family the text goes with the selection.
    if (index < 0)
      setEditText(FTestFamily ? ToQString(typed) : QString());
    else if (currentText() != itemText(index))
      setEditText(itemText(index));
  } else if (view()->currentIndex().isValid()) {
    setCurrentIndex(view()->currentIndex().row());
  }
  FPickedIndex = currentIndex();
  FClosedByKey = true;
  hidePopup();
  // Another item taken by the keys is chosen as one clicked in the list is,
  // once the list is closed.
  if (FPickedIndex >= 0 && FPickedIndex != FIndexAtDropDown) emit activated(FPickedIndex);
}

bool TQorKeyValueComboBase::event(QEvent* event) {
  if (FReadOnly && IsReadOnlyDroppedInput(event->type())) return true;
  // The wheel turns only the box the clerk is in; over another it passes on,
  // so that no value changes where no visit would store or check it.
  if (event->type() == QEvent::Wheel && !hasFocus()) {
    event->ignore();
    return false;
  }
  if (event->type() == QEvent::KeyPress &&
      (PasteRefused(static_cast<QKeyEvent*>(event)) || PasteAsTyping(static_cast<QKeyEvent*>(event))))
    return true;
  return QComboBox::event(event);
}

bool TQorKeyValueComboBase::PasteRefused(const QKeyEvent* key) {
  // The edit's own length would cut the paste: it is refused whole, in words.
  QLineEdit* edit = lineEdit();
  if (edit == nullptr || edit->isReadOnly() || !key->matches(QKeySequence::Paste) || edit->maxLength() >= 32767)
    return false;
  if (TypingFitsLength(edit, edit->maxLength(), QApplication::clipboard()->text())) return false;
  ShowEntryRefusal(edit, LengthRefusalWords(edit->maxLength()));
  return true;
}

bool TQorKeyValueComboBase::PasteAsTyping(const QKeyEvent* key) {
  if (FReadOnly || !key->matches(QKeySequence::Paste) || (FDroppedDown && isEditable())) return false;
  // One line: a tab or a line break inside the text is refused in words, never run together.
  QString pasted = QApplication::clipboard()->text();
  if (!TakeOneLineText(pasted)) {
    ShowEntryRefusal(isEditable() ? static_cast<QWidget*>(lineEdit()) : this, OneLineRefusalWords());
    return true;
  }
  QString typed;
  for (const QChar character : pasted)
    if (character.isPrint()) typed += character;
  if (isEditable()) {
    // A character the database cannot hold: the edit's own paste refuses it whole, in words.
    if (lineEdit()->isReadOnly() || !IsLatin1Text(typed)) return false;
    const QPointer<TQorKeyValueComboBase> alive(this);
    for (const QChar character : typed) {
      // The first key may open the list; the keys go on to the edit as typed keys do.
      const int code = character.isLetter() ? character.toUpper().unicode() : character.unicode();
      QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(this, &press);
      if (alive == nullptr) return true;
    }
    return true;
  }
  // A list without an edit: the next item (after the shown one, round to the
  // start) that begins with the text, as typing it moves there.
  const int from = FDroppedDown ? view()->currentIndex().row() : currentIndex();
  int found = -1;
  for (int step = 1; step <= count() && found < 0 && !typed.isEmpty(); ++step) {
    const int row = (std::max(from, -1) + step) % count();
    if (itemText(row).startsWith(typed, Qt::CaseInsensitive)) found = row;
  }
  if (found < 0 || found == from) return true;
  if (FDroppedDown) {
    view()->setCurrentIndex(model()->index(found, modelColumn(), rootModelIndex()));
    return true;
  }
  setCurrentIndex(found);
  emit activated(found);
  emit textActivated(itemText(found));
  return true;
}

bool TQorKeyValueComboBase::PressOutsideList(QMouseEvent* press) {
  QWidget* list = view()->parentWidget();
  const QPoint global = press->globalPosition().toPoint();
  if (list->rect().contains(list->mapFromGlobal(global))) return false;
  // Mostly a control of the combo's own window; else whatever lies there.
  QWidget* own = window();
  const QPoint inOwn = own->mapFromGlobal(global);
  QWidget* target = own->rect().contains(inOwn) ? own->childAt(inOwn) : QApplication::widgetAt(global);
  if (target == nullptr && own->rect().contains(inOwn)) target = own;
  hidePopup();
  if (target == nullptr || target == this || isAncestorOf(target) || target->window() == list) return true;
  QWindow* handle = target->window()->windowHandle();
  if (handle == nullptr) return true;
  // Once the list is gone and its window has the activation back.
  if (!target->isActiveWindow()) target->activateWindow();
  const QPointF local = handle->mapFromGlobal(press->globalPosition());
  QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonPress, local, local, press->globalPosition(),
                                                      press->button(), press->buttons(), press->modifiers()));
  return true;
}

bool TQorKeyValueComboBase::eventFilter(QObject* watched, QEvent* event) {
  if (FReadOnly && IsReadOnlyDroppedInput(event->type())) return true;
  if (watched == view()->parentWidget() && event->type() == QEvent::MouseButtonPress && FDroppedDown)
    return PressOutsideList(static_cast<QMouseEvent*>(event));
  if (watched == view() && event->type() == QEvent::ShortcutOverride && FDroppedDown) {
    // Enter and Tab come to the key press below, not to the list's own handling.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
      event->accept();
      return true;
    }
  }
  if (watched == FWatchedEdit && event->type() == QEvent::KeyPress &&
      (PasteRefused(static_cast<QKeyEvent*>(event)) || PasteAsTyping(static_cast<QKeyEvent*>(event))))
    return true;
  if (watched == view() && event->type() == QEvent::KeyPress && FDroppedDown) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (PasteRefused(key) || PasteAsTyping(key)) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      PickTypedEntry();
      return true;
    }
    if (key->key() == Qt::Key_Tab) {
      PickTypedEntry();
      // The focus moves on now, so that keys typed right after the Tab
      // reach the next control rather than this one.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(this, &tab);
      return true;
    }
    // An arrow in the list highlights the row Enter or Tab then picks.
    if (IsListMoveKey(key->key()) && !(key->modifiers() & Qt::AltModifier)) FMovedInList = true;
    const bool typing = !key->text().isEmpty() && key->text()[0].isPrint() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                         key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
                         key->key() == Qt::Key_Right || key->matches(QKeySequence::Paste) ||
                         key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy);
    if (isEditable() && (typing || editing)) {
      // Typing after an arrow: the typed text names the item again.
      if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right && key->key() != Qt::Key_Home &&
          key->key() != Qt::Key_End && !key->matches(QKeySequence::Copy))
        FMovedInList = false;
      lineEdit()->event(event);
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void TQorKeyValueComboBase::mouseMoveEvent(QMouseEvent* event) {
  TStringList pieces;
  Split(FHint, "|", pieces);
  const std::string longHint = pieces.Count() == 2 ? pieces[1] : "";
  if (rect().contains(event->position().toPoint())) {
    const bool clipped = ItemSize(currentIndex()).width() > width() - FButtonWidth;
    FHint = (clipped ? Text() : "") + "|" + longHint;
    setToolTip(clipped ? currentText() : QString());
    setStatusTip(ToQString(longHint));
  }
  QComboBox::mouseMoveEvent(event);
}

void TQorKeyValueComboBase::DoEnter() { emit OnEnter(); }

void TQorKeyValueComboBase::DoExit() { emit OnExit(); }

void TQorKeyValueComboBase::focusInEvent(QFocusEvent* event) {
  const bool entering = !FVisit->Visiting();
  QComboBox::focusInEvent(event);
  // A click into a chosen item's text starts a new choice, as Tab does.
  if (entering && event->reason() == Qt::MouseFocusReason && isEditable() && currentIndex() >= 0)
    QTimer::singleShot(0, lineEdit(), &QLineEdit::selectAll);
  FVisit->FocusIn();
}

void TQorKeyValueComboBase::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  FVisit->FocusOut(event->reason());
}

void TQorKeyValueComboBase::paintEvent(QPaintEvent* event) {
  if (FStyle != csSimple) {
    QComboBox::paintEvent(event);
    return;
  }
  // The simple style: an edit without the drop-down button.
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}

void TQorKeyValueComboBase::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  FitSimpleEditor();
}

void TQorKeyValueComboBase::FitSimpleEditor() {
  if (FStyle != csSimple || lineEdit() == nullptr) return;
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  lineEdit()->setGeometry(rect().adjusted(frame + 1, frame, -frame, -frame));
}

// --- the forms' family ---

TQORTestCustomComboBox::TQORTestCustomComboBox(QWidget* parent) : TQorKeyValueComboBase(true, parent) {
  SetAutoDropDown(true);
  SetAutoDropDownWidth(true);
}

int TQORTestCustomComboBox::AddItemValuePair(const std::string& item, const std::string& key,
                                             const std::string& typedCode) {
  AddItem(item);
  if (!typedCode.empty()) SetComboItemCode(this, count() - 1, typedCode);
  return KeyValues().Add(key);
}

void TQORTestCustomComboBox::Clear() {
  clear();
  if (isEditable()) setEditText(QString());
  KeyValues().Clear();
}

void TQORTestCustomComboBox::SetText(const std::string& text) {
  const int index = IndexOfText(text);
  setCurrentIndex(index);
  if (isEditable()) setEditText(ToQString(index >= 0 ? ItemText(index) : text));
}

void TQORTestCustomComboBox::DoEnter() {
  FBeforeExitFired = false;
  TQorKeyValueComboBase::DoEnter();
}

void TQORTestCustomComboBox::DoExit() {
  if (!FBeforeExitFired && receivers(SIGNAL(OnBeforeExit())) > 0) {
    FBeforeExitFired = true;
    emit OnBeforeExit();
  }
  TQorKeyValueComboBase::DoExit();
}

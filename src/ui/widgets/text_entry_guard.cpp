#include "ui/widgets/text_entry_guard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>
#include <algorithm>

#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

namespace {

const char* const GuardedDocumentProperty = "latin1GuardedDocument";
const char* const MemoMaxLengthProperty = "memoMaxLength";

// The first character of the text that ISO-8859-1 cannot hold, named by its
// code ("U+4E2D"), for words that are themselves ISO-8859-1.
std::string FirstForeignCharacter(const QString& text) {
  for (const QChar ch : text)
    if (ch.unicode() > 0xFF) return "U+" + ToLatin1(QString::number(ch.unicode(), 16).toUpper().rightJustified(4, '0'));
  return "";
}

std::string ForeignCharacterRefusal(const QString& text) {
  return "The character " + FirstForeignCharacter(text) +
         " cannot be stored: the database holds only ISO-8859-1 characters (such as e, \xE9 or \xFC).";
}

const char* const OneLineRefusal =
    "This box holds one line: a tab, a line break or another control character cannot be stored in it. "
    "Nothing was pasted.";

bool IsLineEnd(QChar ch) {
  return ch == QLatin1Char('\n') || ch == QLatin1Char('\r');
}

// Line ends closing the text (a copied spreadsheet cell) are dropped; any
// other control character is refused. False when one stays.
bool TakeOneLine(QString& input, int& pos) {
  qsizetype end = input.size();
  while (end > 0 && IsLineEnd(input[end - 1])) --end;
  for (qsizetype at = 0; at < end; ++at)
    if (input[at].category() == QChar::Other_Control) return false;
  if (end < input.size()) {
    input.truncate(end);
    pos = std::min(pos, static_cast<int>(end));
  }
  return true;
}

// Refuses a text with a character ISO-8859-1 cannot hold, or with a control
// character (a line edit holds one line); otherwise the validator the edit
// had (none: any text). Says why when it refuses.
class TLatin1Validator : public QValidator {
 public:
  TLatin1Validator(QLineEdit* edit, const QValidator* inner) : QValidator(edit), FEdit(edit), FInner(inner) {}

  State validate(QString& input, int& pos) const override {
    if (!IsLatin1Text(input)) {
      FForeign = input;
      return Invalid;
    }
    // A box only shown keeps what the program gives it.
    if (!FEdit->isReadOnly() && !TakeOneLine(input, pos)) {
      FControl = true;
      return Invalid;
    }
    return FInner ? FInner->validate(input, pos) : Acceptable;
  }
  void fixup(QString& input) const override {
    if (FInner) FInner->fixup(input);
  }
  const QValidator* Inner() const { return FInner; }
  // Says the refusal just made when it was for a character; false for another.
  bool TellRefusal() const {
    const bool foreign = !FForeign.isNull();
    const bool control = FControl;
    if (foreign)
      ShowEntryRefusal(FEdit, ForeignCharacterRefusal(FForeign));
    else if (control)
      ShowEntryRefusal(FEdit, OneLineRefusal);
    FForeign = QString();
    FControl = false;
    return foreign || control;
  }

 private:
  QLineEdit* FEdit;
  QPointer<const QValidator> FInner;
  mutable QString FForeign;
  mutable bool FControl = false;
};

// A paste or a drop of `inserted` that would pass the edit's length: refused
// whole, with words (the line edit itself would cut it).
bool RefusedForLength(QLineEdit* edit, const QString& inserted) {
  if (edit->maxLength() >= 32767 || !edit->inputMask().isEmpty() || edit->property("holdsOwnLength").toBool())
    return false;
  const qsizetype result = edit->text().size() - edit->selectedText().size() + inserted.size();
  if (result <= edit->maxLength()) return false;
  ShowEntryRefusal(edit, "The text pasted has " + std::to_string(inserted.size()) +
                             " characters; this box takes at most " + std::to_string(edit->maxLength()) +
                             ". Nothing was pasted.");
  return true;
}

void GuardLineEdit(QLineEdit* edit) {
  // A spin box's own edit takes digits only.
  if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) return;
  const QValidator* current = edit->validator();
  if (dynamic_cast<const TLatin1Validator*>(current)) return;
  auto* validator = new TLatin1Validator(edit, current);
  edit->setValidator(validator);
  if (edit->property("latin1Told").toBool()) return;
  edit->setProperty("latin1Told", true);
  // A key past the length, or a character ISO-8859-1 cannot hold: said, never only a beep.
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
    if (auto* guard = dynamic_cast<const TLatin1Validator*>(edit->validator()); guard && guard->TellRefusal()) return;
    if (edit->property("holdsOwnLength").toBool()) return;
    if (edit->maxLength() < 32767 && edit->text().size() >= edit->maxLength() && edit->inputMask().isEmpty())
      ShowEntryRefusal(edit, "This box takes at most " + std::to_string(edit->maxLength()) + " characters.");
    else
      ShowEntryRefusal(edit, "This box does not take that key here.");
  });
}

QTextCursor MemoCursor(QObject* memo) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) return plain->textCursor();
  return static_cast<QTextEdit*>(memo)->textCursor();
}

qsizetype MemoLength(QObject* memo) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) return plain->toPlainText().size();
  return static_cast<QTextEdit*>(memo)->toPlainText().size();
}

// The memo's text with its selection replaced by `inserted` would pass its
// limit: said, and nothing of it taken.
bool MemoRefusedForLength(QObject* memo, const QString& inserted, bool typed) {
  const int limit = MemoMaxLength(static_cast<QWidget*>(memo));
  if (limit <= 0 || inserted.isEmpty()) return false;
  const QTextCursor cursor = MemoCursor(memo);
  const qsizetype kept = MemoLength(memo) - (cursor.selectionEnd() - cursor.selectionStart());
  if (kept + inserted.size() <= limit) return false;
  auto* box = static_cast<QWidget*>(memo);
  if (typed) {
    ShowEntryRefusal(box, "This box takes at most " + std::to_string(limit) + " characters.");
  } else {
    std::string words = "The text pasted has " + std::to_string(inserted.size()) +
                        " characters; this box takes at most " + std::to_string(limit);
    if (kept > 0) words += " and holds " + std::to_string(kept) + " already";
    ShowEntryRefusal(box, words + ". Nothing was pasted.");
  }
  return true;
}

// The text a key puts into a memo: its characters, or a line end.
QString MemoKeyText(const QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return QStringLiteral("\n");
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return {};
  const QString text = event->text();
  return !text.isEmpty() && text[0].isPrint() ? text : QString();
}

// Characters a memo's document cannot keep are taken out as soon as they
// arrive by a road the filter does not see (the paragraph ends stay).
void GuardMemo(QWidget* memo, QTextDocument* document) {
  const auto key = QVariant::fromValue(reinterpret_cast<quintptr>(document));
  if (memo->property(GuardedDocumentProperty) == key) return;
  memo->setProperty(GuardedDocumentProperty, key);
  QObject::connect(document, &QTextDocument::contentsChange, memo, [memo, document](int position, int, int added) {
    QString removed;
    for (int at = position + added - 1; at >= position; --at) {
      const QChar ch = document->characterAt(at);
      if (ch.unicode() <= 0xFF || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) continue;
      QTextCursor cursor(document);
      cursor.setPosition(at);
      cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      removed += ch;
    }
    if (!removed.isEmpty()) ShowEntryRefusal(memo, ForeignCharacterRefusal(removed));
  });
}

// Whether a memo or line edit takes the text typed, pasted or dropped into
// it; the refusal is said.
bool RefusesForeign(QWidget* box, const QString& text) {
  if (IsLatin1Text(text)) return false;
  ShowEntryRefusal(box, ForeignCharacterRefusal(text));
  return true;
}

bool IsMemo(QObject* watched) {
  return qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QTextEdit*>(watched);
}

// A memo takes the mouse, drops and its menu on its viewport: the memo of
// the viewport, else the object itself.
QObject* BoxOf(QObject* watched) {
  QObject* parent = watched->parent();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(parent); plain && plain->viewport() == watched) return plain;
  if (auto* rich = qobject_cast<QTextEdit*>(parent); rich && rich->viewport() == watched) return rich;
  return watched;
}

bool IsReadOnly(QObject* watched) {
  if (auto* edit = qobject_cast<QLineEdit*>(watched)) return edit->isReadOnly();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) return plain->isReadOnly();
  if (auto* rich = qobject_cast<QTextEdit*>(watched)) return rich->isReadOnly();
  return true;
}

class TTextEntryGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Polish:
      case QEvent::FocusIn:
        // Polished before its first showing; checked again when the focus comes,
        // after a screen may have set a validator or a document of its own.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
          GuardLineEdit(edit);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
          GuardMemo(plain, plain->document());
        else if (auto* rich = qobject_cast<QTextEdit*>(watched))
          GuardMemo(rich, rich->document());
        return false;
      case QEvent::KeyPress:
        return KeyRefused(watched, static_cast<QKeyEvent*>(event));
      case QEvent::InputMethod: {
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!IsMemo(watched) || IsReadOnly(watched) || commit.isEmpty()) return false;
        return RefusesForeign(static_cast<QWidget*>(watched), commit) || MemoRefusedForLength(watched, commit, false);
      }
      case QEvent::MouseButtonRelease: {
        // The selection's text, pasted by the middle button where the system has one.
        QObject* box = BoxOf(watched);
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !IsMemo(box) || IsReadOnly(box) ||
            !QApplication::clipboard()->supportsSelection())
          return false;
        return Refused(box, QApplication::clipboard()->text(QClipboard::Selection));
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QObject* box = BoxOf(watched);
        if (IsReadOnly(box) || !drop->mimeData() || !drop->mimeData()->hasText()) return false;
        if (Refused(box, drop->mimeData()->text())) {
          drop->ignore();
          return true;
        }
        // A drop takes the clerk into the box, as a click does, so that
        // leaving it checks and stores what came, as for typing.
        auto* target = static_cast<QWidget*>(box);
        if (!target->hasFocus() && (target->focusPolicy() & Qt::ClickFocus) && target->isEnabled())
          target->setFocus(Qt::MouseFocusReason);
        return false;
      }
      case QEvent::ContextMenu:
        return OwnContextMenu(BoxOf(watched), static_cast<QContextMenuEvent*>(event));
      default:
        return false;
    }
  }

 private:
  // A paste or drop of the text, refused whole when the box cannot take it all.
  static bool Refused(QObject* watched, const QString& text) {
    auto* box = static_cast<QWidget*>(watched);
    if (IsMemo(watched)) return RefusesForeign(box, text) || MemoRefusedForLength(watched, text, false);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    return edit && edit->validator() && dynamic_cast<const TLatin1Validator*>(edit->validator()) &&
           RefusedForLength(edit, text);
  }

  // A memo's typed character ISO-8859-1 cannot hold, and a paste a box
  // cannot take whole, are refused before the box sees them.
  static bool KeyRefused(QObject* watched, QKeyEvent* event) {
    if (IsReadOnly(watched)) return false;
    if (event->matches(QKeySequence::Paste)) return Refused(watched, QApplication::clipboard()->text());
    if (!IsMemo(watched)) return false;
    if (!event->text().isEmpty() && event->text()[0].isPrint() &&
        RefusesForeign(static_cast<QWidget*>(watched), event->text()))
      return true;
    return MemoRefusedForLength(watched, MemoKeyText(event), true);
  }

  // The standard menu of a plain line edit with a length, its Paste held to
  // that length as the keys are.
  static bool OwnContextMenu(QObject* watched, QContextMenuEvent* event) {
    if (IsMemo(watched)) return OwnMemoContextMenu(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->metaObject() != &QLineEdit::staticMetaObject || edit->maxLength() >= 32767) return false;
    QMenu* menu = edit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
      QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
      QObject::connect(paste, &QAction::triggered, edit, [edit] {
        if (!RefusedForLength(edit, QApplication::clipboard()->text())) edit->paste();
      });
    }
    menu->popup(event->globalPos());
    return true;
  }

  // A memo with a limit: its menu's Paste held to it as the keys are.
  static bool OwnMemoContextMenu(QObject* watched, QContextMenuEvent* event) {
    auto* box = static_cast<QWidget*>(watched);
    if (MemoMaxLength(box) <= 0 || IsReadOnly(watched)) return false;
    auto* plain = qobject_cast<QPlainTextEdit*>(watched);
    auto* rich = qobject_cast<QTextEdit*>(watched);
    QMenu* menu =
        plain ? plain->createStandardContextMenu(event->pos()) : rich->createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
      QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
      QObject::connect(paste, &QAction::triggered, box, [box, plain, rich] {
        if (Refused(box, QApplication::clipboard()->text())) return;
        if (plain)
          plain->paste();
        else
          rich->paste();
      });
    }
    menu->popup(event->globalPos());
    return true;
  }
};

}  // namespace

const QValidator* ScreenValidator(const QLineEdit* edit) {
  if (const auto* guard = dynamic_cast<const TLatin1Validator*>(edit->validator())) return guard->Inner();
  return edit->validator();
}

void SetMemoMaxLength(QWidget* memo, int maxLength) {
  memo->setProperty(MemoMaxLengthProperty, maxLength > 0 ? maxLength : 0);
}

int MemoMaxLength(const QWidget* memo) {
  return memo->property(MemoMaxLengthProperty).toInt();
}

bool IsLatin1Text(const QString& text) {
  for (const QChar ch : text)
    if (ch.unicode() > 0xFF) return false;
  return true;
}

bool TakeOneLineText(QString& text) {
  int pos = static_cast<int>(text.size());
  return TakeOneLine(text, pos);
}

const char* OneLineRefusalWords() {
  return OneLineRefusal;
}

void InstallTextEntryGuard() {
  static QPointer<TTextEntryGuard> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TTextEntryGuard(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

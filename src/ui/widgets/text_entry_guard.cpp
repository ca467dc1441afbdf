#include "ui/widgets/text_entry_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

namespace {

const char* const GuardedDocumentProperty = "latin1GuardedDocument";

// Refuses a text with a character ISO-8859-1 cannot hold; otherwise the
// validator the edit had (none: any text).
class TLatin1Validator : public QValidator {
 public:
  TLatin1Validator(QLineEdit* edit, const QValidator* inner) : QValidator(edit), FInner(inner) {}

  State validate(QString& input, int& pos) const override {
    if (!IsLatin1Text(input)) return Invalid;
    return FInner ? FInner->validate(input, pos) : Acceptable;
  }
  void fixup(QString& input) const override {
    if (FInner) FInner->fixup(input);
  }

 private:
  QPointer<const QValidator> FInner;
};

void GuardLineEdit(QLineEdit* edit) {
  // A spin box's own edit takes digits only.
  if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) return;
  const QValidator* current = edit->validator();
  if (dynamic_cast<const TLatin1Validator*>(current)) return;
  edit->setValidator(new TLatin1Validator(edit, current));
  if (edit->property("latin1Beeps").toBool()) return;
  edit->setProperty("latin1Beeps", true);
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { QApplication::beep(); });
}

// Characters a memo's document cannot keep are taken out as soon as they
// arrive (the paragraph ends of the document stay).
void GuardMemo(QWidget* memo, QTextDocument* document) {
  const auto key = QVariant::fromValue(reinterpret_cast<quintptr>(document));
  if (memo->property(GuardedDocumentProperty) == key) return;
  memo->setProperty(GuardedDocumentProperty, key);
  QObject::connect(document, &QTextDocument::contentsChange, memo, [document](int position, int, int added) {
    bool removed = false;
    for (int at = position + added - 1; at >= position; --at) {
      const QChar ch = document->characterAt(at);
      if (ch.unicode() <= 0xFF || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) continue;
      QTextCursor cursor(document);
      cursor.setPosition(at);
      cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      removed = true;
    }
    if (removed) QApplication::beep();
  });
}

class TTextEntryGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Polished before its first showing; checked again when the focus comes,
    // after a screen may have set a validator or a document of its own.
    if (event->type() != QEvent::Polish && event->type() != QEvent::FocusIn) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
      GuardLineEdit(edit);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
      GuardMemo(plain, plain->document());
    else if (auto* rich = qobject_cast<QTextEdit*>(watched))
      GuardMemo(rich, rich->document());
    return false;
  }
};

}  // namespace

bool IsLatin1Text(const QString& text) {
  for (const QChar ch : text)
    if (ch.unicode() > 0xFF) return false;
  return true;
}

void InstallTextEntryGuard() {
  static QPointer<TTextEntryGuard> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TTextEntryGuard(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

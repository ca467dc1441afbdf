#include "ui/controls/combo_typing_limit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "ui/controls/combo_edit.h"
#include "ui/widgets/entry_refusal.h"

namespace {

constexpr const char* TypingLimitProperty = "typingLimit";

// Watches the combo, its list and its edit: the keys reach the edit through
// any of them.
class TComboTypingLimit : public QObject {
 public:
  explicit TComboTypingLimit(QComboBox* combo) : QObject(combo), FCombo(combo) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int limit = ComboTypingLimit(FCombo);
    QLineEdit* edit = FCombo->lineEdit();
    if (limit <= 0 || edit == nullptr || edit->isReadOnly()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    QString typed;
    if (key->matches(QKeySequence::Paste))
      typed = QApplication::clipboard()->text();
    else if (!key->text().isEmpty() && key->text()[0].isPrint() &&
             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      typed = key->text();
    if (typed.isEmpty() || TypingFitsLength(edit, limit, typed)) return false;
    ShowEntryRefusal(edit, LengthRefusalWords(limit));
    return true;
  }

 private:
  QComboBox* FCombo;
};

// Every user change of the edit's text (a key, a paste from any menu, a
// drop, input-method text) passes here: one that makes the text longer than
// the limit and longer than it was is undone. An item's text, and a shorter
// form of a text the program set, stay whole.
class TComboLengthValidator : public QValidator {
 public:
  TComboLengthValidator(QComboBox* combo, QLineEdit* edit)
      : QValidator(edit), FCombo(combo), FInner(edit->validator()), FShown(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& shown) {
      FShown = shown;
      FTooLong = false;
    });
    // Qt says so only of a user's change; the text guard keeps quiet for a box holding its own length.
    edit->setProperty("holdsOwnLength", true);
    connect(edit, &QLineEdit::inputRejected, this, [this, edit] {
      if (!FTooLong) return;
      FTooLong = false;
      ShowEntryRefusal(edit, LengthRefusalWords(ComboTypingLimit(FCombo)));
    });
  }

  State validate(QString& input, int& pos) const override {
    const int limit = ComboTypingLimit(FCombo);
    if (limit > 0 && input.size() > limit && input.size() > FShown.size() && FCombo->findText(input) < 0) {
      FTooLong = true;
      return Invalid;
    }
    FTooLong = false;
    return FInner ? FInner->validate(input, pos) : Acceptable;
  }
  void fixup(QString& input) const override {
    if (FInner) FInner->fixup(input);
  }

 private:
  QComboBox* FCombo;
  QPointer<const QValidator> FInner;
  QString FShown;
  mutable bool FTooLong = false;
};

}  // namespace

void LimitComboTyping(QComboBox* combo, int maxLength) {
  const bool watched = combo->property(TypingLimitProperty).isValid();
  combo->setProperty(TypingLimitProperty, maxLength);
  if (watched) return;
  auto* limit = new TComboTypingLimit(combo);
  combo->installEventFilter(limit);
  combo->view()->installEventFilter(limit);
  if (QLineEdit* edit = combo->lineEdit()) {
    edit->installEventFilter(limit);
    edit->setValidator(new TComboLengthValidator(combo, edit));
  }
}

int ComboTypingLimit(const QComboBox* combo) {
  return combo->property(TypingLimitProperty).toInt();
}

#include "ui/controls/combo_typing_limit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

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

}  // namespace

void LimitComboTyping(QComboBox* combo, int maxLength) {
  const bool watched = combo->property(TypingLimitProperty).isValid();
  combo->setProperty(TypingLimitProperty, maxLength);
  if (watched) return;
  auto* limit = new TComboTypingLimit(combo);
  combo->installEventFilter(limit);
  combo->view()->installEventFilter(limit);
  if (combo->lineEdit() != nullptr) combo->lineEdit()->installEventFilter(limit);
}

int ComboTypingLimit(const QComboBox* combo) {
  return combo->property(TypingLimitProperty).toInt();
}

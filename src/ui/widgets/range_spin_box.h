#pragma once

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/widgets/entry_refusal.h"

// The number a spin box's text holds without its prefix and suffix, read
// whole (with decimals only when `decimals`); none for a text that is no number.
std::optional<double> SpinBoxNumber(QString text, const QString& prefix, const QString& suffix, bool decimals);
// "<typed> is out of range: enter a number from <lowest> to <highest>."
std::string SpinBoxRangeRefusal(const QString& typed, const QString& lowest, const QString& highest);

// A number box of a range (QSpinBox or QDoubleSpinBox): a typed number goes
// into the text as typed, even out of the range; leaving the box or Enter
// refuses one out of the range in words naming the range, puts back the
// value before the typing and keeps the focus, so that no number is clamped
// or dropped without a word. The arrows and the wheel step within the range.
template <class TBase>
class TRangeSpinBox : public TBase {
  static_assert(std::is_same_v<TBase, QSpinBox> || std::is_same_v<TBase, QDoubleSpinBox>);

 public:
  using TBase::TBase;

  // The typed text out of the range: true when refused (the message then shows).
  bool RefuseOutOfRange() {
    const QString typed = this->lineEdit()->text();
    const std::optional<double> number = TypedNumber(typed);
    if (!number || (*number >= this->minimum() && *number <= this->maximum())) return false;
    const QString shown = this->cleanText();
    // With keyboard tracking the value followed the typing; without, it is the one before.
    this->setValue(this->keyboardTracking() ? FTaken : this->value());
    RefuseInWords(
        this, SpinBoxRangeRefusal(shown, this->textFromValue(this->minimum()), this->textFromValue(this->maximum())));
    return true;
  }

 protected:
  QValidator::State validate(QString& input, int& pos) const override {
    const QValidator::State state = TBase::validate(input, pos);
    if (state != QValidator::Invalid) return state;
    return TypedNumber(input) ? QValidator::Intermediate : state;
  }

  void focusInEvent(QFocusEvent* event) override {
    FTaken = this->value();
    TBase::focusInEvent(event);
  }

  void focusOutEvent(QFocusEvent* event) override {
    if (!RefuseOutOfRange()) FTaken = this->value();
    TBase::focusOutEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      if (RefuseOutOfRange()) {
        event->accept();
        return;
      }
      TBase::keyPressEvent(event);
      FTaken = this->value();
      return;
    }
    TBase::keyPressEvent(event);
  }

 private:
  std::optional<double> TypedNumber(const QString& text) const {
    return SpinBoxNumber(text, this->prefix(), this->suffix(), std::is_same_v<TBase, QDoubleSpinBox>);
  }

  // With keyboard tracking, the value before the typing: the one the box was
  // entered with or last took.
  decltype(std::declval<TBase>().value()) FTaken{};
};

using TQorSpinBox = TRangeSpinBox<QSpinBox>;
using TQorDoubleSpinBox = TRangeSpinBox<QDoubleSpinBox>;

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/combo_edit.h"
#include "ui/controls/currency_text.h"

class TQorPopupCalculator;
struct TRefusalInWords;

// What the money edits share: the text right-aligned, the calculator behind
// the button, a disabled edit painting its text itself at the side that
// DisableAlignment names (taRight: `margin` pixels from the right edge), and
// the guards of the value. Every key goes into the text as typed; the text
// is read whole. Leaving the edit with a text it does not take (no amount,
// one out of its range, more characters than MaxLength) shows the message,
// puts back the text the edit had before the typing and keeps the focus;
// OnExit does not fire. Until then its value is the one it had before the
// typing, never 0 or a number made of what was left. An amount typed comes
// back formatted when the focus leaves. A value the program set is read
// back exactly while its text stands unchanged, so that saving another
// field never rounds it to the decimals shown.
class TQorMoneyEditBase : public TQorComboEdit {
  Q_OBJECT

 public:
  TQORAlignment DisableAlignment() const { return FDisableAlignment; }
  void SetDisableAlignment(TQORAlignment value);

  // The text as the edit shows an amount typed or set as text.
  virtual std::string FormatText(const std::string& text) const = 0;
  // Whether the text is an amount the edit takes (within MaxLength counting
  // its digits, signs and point, with no more decimals than it shows); else
  // the message saying why.
  virtual bool TakesText(const std::string& text, std::string& message) const;
  // The decimals the edit shows (money: two).
  virtual int DecimalsShown() const { return 2; }
  // Whether a trailing "%" is read.
  virtual bool TakesPercent() const { return false; }
  // Raises std::runtime_error with that message for a text the edit does not
  // take, so that a value read while the focus is still in the edit (a save
  // by a shortcut) is never a silent 0; and with the refusal of a text the
  // focus left with until the clerk has answered it (a click that took the
  // focus reads it at once), which its reader then tells.
  void CheckText() const;
  // The text the edit had before the typing comes back (a refusal said by
  // its caller, a grid's cell).
  void PutBackTextBeforeTyping();

  // Wide enough for "($999,999.99)" beside the calculator button, so that a
  // layout never hides the dollar sign of a counter's amount.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  TQorMoneyEditBase(int disabledMargin, QWidget* parent);

  void ButtonClick() override;
  // Enter over a text the edit does not take refuses it as leaving would,
  // so that a default button never acts on the value before the typing.
  void keyPressEvent(QKeyEvent* event) override;
  // After the calculator closed: a non-empty text is formatted again.
  virtual void PopupCloseUp(bool accepted);
  void paintEvent(QPaintEvent* event) override;
  void DoExit() override;
  // A text that is no amount, when the focus leaves: true when refused.
  bool RefusedOnExit();
  // The message shows once the focus is back in the edit.
  void RefuseWithMessage(const std::string& message);
  bool LimitsTyping() const override { return false; }

  // The value the program set, with the text it gave.
  void KeepSetValue(Currency value, double floatValue);
  bool ShowsSetValue() const;
  Currency SetValue() const { return FSetValue; }
  double SetFloat() const { return FSetFloat; }

  // A text the edit takes, read as its value.
  virtual Currency ReadText(const std::string& text) const = 0;
  virtual double ReadFloat(const std::string& text) const { return ReadText(text).ToDouble(); }
  // The value shown: the value set while its text stands, the text read
  // when the edit takes it, 0 for a blank text, and otherwise the value the
  // edit had before the typing.
  Currency ShownValue() const;
  double ShownFloat() const;

 private:
  // Whether the text before the typing showed the value the program set.
  bool EarlierWasSet() const;

  QString FSetText;
  bool FHasSetValue = false;
  Currency FSetValue;
  double FSetFloat = 0;
  // The value set when typing over it began, for the reading of a refused text.
  QString FEarlierSetText;
  Currency FEarlierSetValue;
  double FEarlierSetFloat = 0;
  TQORAlignment FDisableAlignment = taRight;
  int FDisabledMargin;
  TQorPopupCalculator* FCalculator = nullptr;
  std::shared_ptr<TRefusalInWords> FRefusal;
};

// The first generation: money text with two decimals and a currency value.
class TQORCustomCurrencyEdit : public TQorMoneyEditBase {
  Q_OBJECT
  Q_PROPERTY(QString currencyValue READ CurrencyValueText WRITE SetCurrencyValueText)

 public:
  explicit TQORCustomCurrencyEdit(QWidget* parent = nullptr);

  // Raises std::runtime_error for a text that is no amount.
  Currency CreateCurrencyFromString(const std::string& text) const { return MoneyTextToCurrency(text); }
  std::string FormatText(const std::string& text) const override { return FormatMoneyText(text); }

  // 0 for an empty text; the value set while its text stands; for a text
  // the edit does not take, the value before the typing.
  Currency GetCurrencyValue() const;
  void SetCurrencyValue(Currency value);

  // The value as a locale-free literal ("-1234.5"), for the binder.
  QString CurrencyValueText() const;
  void SetCurrencyValueText(const QString& value);

 protected:
  Currency ReadText(const std::string& text) const override { return MoneyTextToCurrency(text); }
};

class TQORCurrencyEdit : public TQORCustomCurrencyEdit {
  Q_OBJECT

 public:
  using TQORCustomCurrencyEdit::TQORCustomCurrencyEdit;
};

// The second generation: the same texts without value accessors.
class TQORTestCustomCurrencyEdit : public TQorMoneyEditBase {
  Q_OBJECT

 public:
  explicit TQORTestCustomCurrencyEdit(QWidget* parent = nullptr);

  Currency CreateCurrencyFromString(const std::string& text) const { return MoneyTextToCurrency(text); }
  std::string FormatText(const std::string& text) const override { return FormatMoneyText(text); }

 protected:
  Currency ReadText(const std::string& text) const override { return MoneyTextToCurrency(text); }
};

class TQORTestCurrencyEdit : public TQORTestCustomCurrencyEdit {
  Q_OBJECT

 public:
  using TQORTestCustomCurrencyEdit::TQORTestCustomCurrencyEdit;
};

// The third generation, the one forms place: 0 to 10 decimals, a rounding
// method, dollar sign, commas, blank when zero, a key and paste filter with
// sign, point and range rules, and OnBeforeExit.
class TQORTestCustomCurrencyEditv3 : public TQorMoneyEditBase {
  Q_OBJECT
  Q_PROPERTY(QString currencyValue READ CurrencyValueText WRITE SetCurrencyValueText)
  Q_PROPERTY(double floatValue READ FloatValue WRITE SetFloatValue)
  Q_PROPERTY(int value READ IntegerValue WRITE SetIntegerValue)

 public:
  explicit TQORTestCustomCurrencyEditv3(QWidget* parent = nullptr);

  // The parse as a floating-point number; raises EInvalidCurrencyStringV3.
  double CreateCurrencyFromString(const std::string& text) const { return MoneyTextToDouble(text); }
  // Raises EInvalidCurrencyStringV3 for a text that is no amount.
  std::string FormatText(const std::string& text) const override;
  // Also refuses an amount out of EntryRange, and a fraction without decimals.
  bool TakesText(const std::string& text, std::string& message) const override;

  // 0 for an empty text; the value set while its text stands; for a text
  // the edit does not take, the value before the typing.
  Currency CurrencyValue() const;
  void SetCurrencyValue(Currency value);
  // CurrencyValue cut toward zero; raises std::range_error beyond 32 bits.
  int IntegerValue() const;
  void SetIntegerValue(int value);
  double FloatValue() const;
  void SetFloatValue(double value);
  QString CurrencyValueText() const;
  void SetCurrencyValueText(const QString& value);

  const TQorMoneyFormat& Format() const { return FFormat; }
  int DecimalPlaces() const { return FFormat.DecimalPlaces; }
  int DecimalsShown() const override { return FFormat.DecimalPlaces; }
  bool TakesPercent() const override { return FFormat.Percent; }
  // 0 to 10, else EInvalidDecimalPlacesV3 and the old value kept.
  void SetDecimalPlaces(int value);
  bool ShowDollarSign() const { return FFormat.ShowDollarSign; }
  void SetShowDollarSign(bool value);
  bool ShowCommas() const { return FFormat.ShowCommas; }
  void SetShowCommas(bool value);
  TQORRoundMethod RoundMethod() const { return FFormat.RoundMethod; }
  void SetRoundMethod(TQORRoundMethod value);
  bool BlankIfZero() const { return FFormat.BlankIfZero; }
  void SetBlankIfZero(bool value);
  bool ForceNumericEntry() const { return FForceNumericEntry; }
  void SetForceNumericEntry(bool value);
  // A percent reads a typed or pasted trailing "%".
  bool Percent() const { return FFormat.Percent; }
  void SetPercent(bool value) { FFormat.Percent = value; }
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool value) { FBeepOnError = value; }
  // A cleared box stays blank when the focus leaves (a bound left open),
  // instead of showing the zero it reads.
  void SetKeepsBlank(bool value) { FKeepsBlank = value; }
  // The words a text that is no number is refused with; empty: the edit's own.
  void SetNoNumberMessage(const std::string& message) { FNoNumberMessage = message; }
  // Words for a value the rules behind the box refuse, empty for one they
  // take: checked with the range, so that leaving the box (or Enter) says them.
  void SetValueRefusal(std::function<std::string(Currency value)> refusal) { FValueRefusal = std::move(refusal); }

  // The bounds hold for typing and pasting; setting one clamps the value.
  const TQorMoneyRange& Range() const { return FRange; }
  void SetMinValue(int value);
  void SetMaxValue(int value);
  void SetHasMinValue(bool value);
  void SetHasMaxValue(bool value);
  bool IsInRange(Currency value) const { return ::IsInRange(value, FRange); }
  bool IsInRange(const std::string& text) const { return IsInRange(ReadTypedAmount(text)); }
  // The bounds typing, pasting and leaving hold: Range, and without decimals
  // the 32 bits of a count or a year.
  TQorMoneyRange EntryRange() const;

  // Pastes the clipboard's amount formatted; a text the edit does not take
  // is refused whole with its message. The clipboard itself is never changed.
  void PasteAmount();

 signals:
  void OnBeforeExit();

 protected:
  Currency ReadText(const std::string& text) const override { return MoneyTextToCurrency(text, FFormat.Percent); }
  double ReadFloat(const std::string& text) const override { return MoneyTextToDouble(text, FFormat.Percent); }
  void DoEnter() override;
  void DoExit() override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Reformat();
  void ClampToRange();
  void Beep();

  TQorMoneyFormat FFormat;
  TQorMoneyRange FRange;
  bool FForceNumericEntry = true;
  bool FBeepOnError = false;
  bool FBeforeExitFired = false;
  std::string FNoNumberMessage;
  std::function<std::string(Currency value)> FValueRefusal;
  bool FKeepsBlank = false;
};

class TQORTestCurrencyEditv3 : public TQORTestCustomCurrencyEditv3 {
  Q_OBJECT

 public:
  using TQORTestCustomCurrencyEditv3::TQORTestCustomCurrencyEditv3;
};

// What a number edit in a grid cell leaves in its cell: its text formatted,
// "" for a blank text; false, with the message, for a text it does not take
// (the cell then keeps what it had, and the edit its text before the typing,
// so that its own check on leaving says nothing twice).
bool NumberCellText(TQorMoneyEditBase& edit, std::string& cell, std::string& message);

// The third edit set up for the kinds of number a screen takes, named:
// a count or a year (no decimals, no separators; maxLength 0 keeps the
// edit's own), and a rate or a percent with its decimals, without the dollar
// sign (a percent reads a trailing "%").
TQORTestCurrencyEditv3* NewCountEdit(QWidget* parent, const char* name, int maxLength = 0);
TQORTestCurrencyEditv3* NewRateEdit(QWidget* parent, const char* name, int decimals, bool percent);

// The display options of an amount column.
class TQorCurrencyOptions {
 public:
  bool ShowDollarSign = true;
  bool ShowCommas = true;
  bool ForceNumericEntry = false;
  int DecimalPlaces = 2;
  bool BeepOnError = false;

  // Copies every option to target.
  void AssignTo(TQorCurrencyOptions& target) const { target = *this; }
};

/*
 * Builds the controls of a record page from a table of field descriptions and carries values
 * between them and a map of column names to text. The constructor makes one control per field, so
 * FFields and FControls share one index. Show, Store and CheckLimits walk both lists and cast each
 * control, unchecked, to the class NewControl made for its kind. A change of class for a kind
 * therefore has to be made in all of them together. CheckLimits belongs before Store, because
 * Store keeps only four lines of a lines memo.
 */
#include "admin/screens/code_record_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <array>

#include "admin/rules/unit_record_rules.h"
#include "admin/screens/panel_helpers.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/text_basics.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

// The position in this array is the line's index: a column "Addr" spreads over "Addr_1" to
// "Addr_4". Store indexes it with the four entries of FourLines, so both sizes must stay equal.
const std::array<const char*, 4> LineSuffixes = {"_1", "_2", "_3", "_4"};

QWidget* NewControl(QWidget* parent, const TCodeField& field) {
  switch (field.Kind) {
    case TCodeField::fkCheck:
      return NewCheckBox(parent, field.Name, field.Caption.c_str());
    case TCodeField::fkCombo: {
      TQORTestCustomComboBox* combo = NewListCombo(parent, field.Name);
      TStringList keys;
      // Texts and keys are added in the same order, so the key at a position belongs to the text
      // at that position.
      for (const auto& [text, key] : field.Items) {
        combo->AddItem(text);
        keys.Add(key);
      }
      combo->SetKeyValues(keys);
      return combo;
    }
    case TCodeField::fkRadio: {
      auto* group = new QWidget(parent);
      group->setObjectName(field.Name);
      auto* row = new QHBoxLayout(group);
      row->setContentsMargins(0, 0, 0, 0);
      for (const auto& [caption, key] : field.Items) {
        QRadioButton* button = NewRadioButton(group, ("rb" + key).c_str(), caption.c_str());
        // The key travels with the button as a property. Show and Store compare this property and
        // never the caption, so captions can be reworded freely.
        button->setProperty("key", ToQString(key));
        row->addWidget(button);
        // A plain QWidget has nothing to focus, so the first button stands in for the group when
        // the focus is set on it.
        if (!group->focusProxy()) group->setFocusProxy(button);
      }
      return group;
    }
    case TCodeField::fkMemo:
    case TCodeField::fkLines: {
      QPlainTextEdit* memo = nullptr;
      if (field.Kind == TCodeField::fkLines) {
        // Four lines of 40: what would pass them is refused, never cut.
        auto* lines = new TQorMemo(parent);
        lines->MaxNbrofLines = 4;
        lines->MaxLineLength = 40;
        memo = lines;
      } else {
        memo = new QPlainTextEdit(parent);
        SetMemoMaxLength(memo, field.MaxLength);
      }
      memo->setObjectName(field.Name);
      // Tab moves on to the next control instead of putting a tab character into the text.
      memo->setTabChangesFocus(true);
      memo->setFixedHeight(field.Kind == TCodeField::fkLines ? 76 : 60);
      return memo;
    }
    case TCodeField::fkPhone: {
      auto* edit = new TQORMaskEdit(parent);
      edit->setObjectName(field.Name);
      edit->SetEditMask(field.Mask);
      return edit;
    }
    case TCodeField::fkMoney: {
      auto* edit = new TQORCurrencyEdit(parent);
      edit->setObjectName(field.Name);
      return edit;
    }
    case TCodeField::fkRate:
      // A percent shown with two decimals, kept exact while it is not retyped.
      return NewRateEdit(parent, field.Name, 2, true);
    default: {
      auto* edit = new QLineEdit(parent);
      edit->setObjectName(field.Name);
      if (field.Kind == TCodeField::fkUpper) MakeUpperCaseInput(edit);
      // A MaxLength of 0 means the table sets no limit. Passing 0 on would let nothing be typed at
      // all.
      if (field.MaxLength > 0) edit->setMaxLength(field.MaxLength);
      return edit;
    }
  }
}

std::string MemoText(const QWidget* control) {
  return ToLatin1(static_cast<const QPlainTextEdit*>(control)->toPlainText());
}

}  // namespace

// Blanks around the value are ignored: " yes " gives true, while an empty text or "1" gives false.
bool IsYes(const std::string& value) {
  const std::string upper = UpperCase(Trim(value));
  return upper == "Y" || upper == "YES";
}

// The fields are moved in, but their Column, Name, Checked, Unchecked and Mask stay plain
// pointers, so the texts behind them must outlive the form; string literals do. FLayout starts
// without a parent and is taken over by the columns layout when added to it.
TCodeRecordForm::TCodeRecordForm(QWidget* parent, std::vector<TCodeField> fields, const char* secondColumnFrom)
    : QWidget(parent), FFields(std::move(fields)), FLayout(new QFormLayout) {
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->addLayout(FLayout, 1);
  // In two columns a caption too long for the first puts its control below it;
  // the second has every caption above its control.
  if (*secondColumnFrom) FLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
  QFormLayout* form = FLayout;
  for (const TCodeField& field : FFields) {
    // The named column is itself the first of the second form. Turning one side into a std::string
    // compares the texts rather than the pointers. If no field has that column, every field stays
    // in the first form.
    if (*secondColumnFrom && field.Column == std::string(secondColumnFrom)) {
      form = new QFormLayout;
      form->setRowWrapPolicy(QFormLayout::WrapAllRows);
      columns->addLayout(form, 1);
    }
    QWidget* control = NewControl(this, field);
    FControls.push_back(control);
    // A check box carries its own caption, so it takes the whole row without a label.
    if (field.Kind == TCodeField::fkCheck)
      form->addRow(control);
    else
      form->addRow(ToQString(field.Caption), control);
  }
}

// Lines and SetLines use the result without testing it, so they must be given the column of a memo
// field.
QWidget* TCodeRecordForm::Control(const std::string& column) const {
  for (std::size_t i = 0; i < FFields.size(); ++i)
    if (column == FFields[i].Column) return FControls[i];
  return nullptr;
}

std::vector<std::string> TCodeRecordForm::Lines(const std::string& column) const {
  const std::string text = MemoText(Control(column));
  // An empty memo gives no lines. Without this return the loop would give one empty line.
  if (text.empty()) return {};
  std::vector<std::string> lines;
  std::string line;
  // The added line break closes the last line, so no extra step is needed after the loop. "a\n\nb"
  // gives "a", "" and "b", and "a\n" gives "a" and "".
  for (const char c : text + "\n") {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

void TCodeRecordForm::SetLines(const std::string& column, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  auto* memo = static_cast<QPlainTextEdit*>(Control(column));
  memo->setPlainText(ToQString(text));
  // The cursor goes to the start so that a long text is seen from its top.
  memo->moveCursor(QTextCursor::Start);
}

// A column missing from the record reads as empty text, so a partial or empty record still resets
// every control.
void TCodeRecordForm::Show(const TCodeRecord& record) {
  auto value = [&record](const std::string& column) {
    const auto found = record.find(column);
    return found == record.end() ? std::string() : found->second;
  };
  for (std::size_t i = 0; i < FFields.size(); ++i) {
    const TCodeField& field = FFields[i];
    QWidget* control = FControls[i];
    const std::string stored = value(field.Column);
    switch (field.Kind) {
      case TCodeField::fkCheck:
        // Only a Checked value of "Y" is read loosely, so a stored "yes" checks the box. Any other
        // Checked value must match the stored text exactly, case included.
        static_cast<QCheckBox*>(control)->setChecked(std::string(field.Checked) == "Y" ? IsYes(stored)
                                                                                      : stored == field.Checked);
        break;
      case TCodeField::fkCombo:
        static_cast<TQorKeyValueComboBase*>(control)->SetKeyValue(stored);
        break;
      case TCodeField::fkRadio:
        // A value that is none of the keys (a new record, an empty stored one) checks no button, so
        // that storing the record again keeps it.
        for (QRadioButton* button : control->findChildren<QRadioButton*>()) {
          // Qt does not let the checked button of an exclusive group be unchecked by code, so
          // exclusivity is off while the state is set.
          button->setAutoExclusive(false);
          button->setChecked(ToLatin1(button->property("key").toString()) == stored);
          button->setAutoExclusive(true);
        }
        break;
      case TCodeField::fkMemo:
        static_cast<QPlainTextEdit*>(control)->setPlainText(ToQString(stored));
        static_cast<QPlainTextEdit*>(control)->moveCursor(QTextCursor::Start);
        break;
      case TCodeField::fkLines: {
        std::vector<std::string> lines;
        // Trailing empty lines are dropped below but inner ones stay: "a", "", "b", "" shows three
        // lines, with "b" still on the third.
        for (const char* suffix : LineSuffixes) lines.push_back(value(field.Column + std::string(suffix)));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        SetLines(field.Column, lines);
        break;
      }
      case TCodeField::fkRate:
        static_cast<TQORTestCurrencyEditv3*>(control)->SetCurrencyValue(RateOfText(stored));
        break;
      case TCodeField::fkMoney:
        static_cast<TQORCurrencyEdit*>(control)->SetCurrencyValue(RateOfText(stored));
        break;
      // The phone's masked edit comes here too and is filled through QLineEdit.
      default:
        static_cast<QLineEdit*>(control)->setText(ToQString(stored));
        break;
    }
  }
}

// Entries of the record whose columns belong to no field stay as they were.
void TCodeRecordForm::Store(TCodeRecord& record) const {
  for (std::size_t i = 0; i < FFields.size(); ++i) {
    const TCodeField& field = FFields[i];
    const QWidget* control = FControls[i];
    std::string& stored = record[field.Column];
    switch (field.Kind) {
      case TCodeField::fkCheck:
        stored = static_cast<const QCheckBox*>(control)->isChecked() ? field.Checked : field.Unchecked;
        break;
      case TCodeField::fkCombo:
        stored = ChosenKey(static_cast<const TQorKeyValueComboBase*>(control));
        break;
      case TCodeField::fkRadio:
        // With no button checked the stored value ends up empty.
        stored.clear();
        for (const QRadioButton* button : control->findChildren<QRadioButton*>())
          if (button->isChecked()) stored = ToLatin1(button->property("key").toString());
        break;
      case TCodeField::fkMemo:
        stored = MemoText(control);
        break;
      case TCodeField::fkLines: {
        const std::array<std::string, 4> lines = FourLines(Lines(field.Column));
        // The array has four entries however many lines were typed, so each of the four columns is
        // overwritten.
        for (std::size_t line = 0; line < lines.size(); ++line)
          record[field.Column + std::string(LineSuffixes[line])] = lines[line];
        // Looking up the stored value above created an entry under the bare column name, which is
        // not a column of its own. After this line the reference to it is dead and must not be
        // used.
        record.erase(field.Column);
        break;
      }
      case TCodeField::fkPhone:
        stored = StoredPhone(ToLatin1(static_cast<const TQORMaskEdit*>(control)->MaskedText()));
        break;
      case TCodeField::fkRate: {
        const auto* rate = static_cast<const TQORTestCurrencyEditv3*>(control);
        rate->CheckText();
        stored = rate->CurrencyValue().ToString();
        break;
      }
      case TCodeField::fkMoney: {
        const auto* money = static_cast<const TQORCurrencyEdit*>(control);
        money->CheckText();
        stored = money->GetCurrencyValue().ToString();
        break;
      }
      default:
        stored = ToLatin1(static_cast<const QLineEdit*>(control)->text());
        break;
    }
  }
}

// Stops at the first memo over its limits. The focus is set before the throw, so the user lands on
// the field the message names by its caption.
void TCodeRecordForm::CheckLimits() const {
  for (std::size_t i = 0; i < FFields.size(); ++i) {
    if (FFields[i].Kind != TCodeField::fkLines) continue;
    auto* memo = static_cast<TQorMemo*>(FControls[i]);
    const std::string refusal = memo->LimitRefusal();
    if (refusal.empty()) continue;
    memo->setFocus();
    throw EVNSBRException(FFields[i].Caption + ": " + refusal);
  }
}

void TCodeRecordForm::Clear() {
  // Every column is missing from an empty record, so Show reads each one as empty text.
  Show({});
}

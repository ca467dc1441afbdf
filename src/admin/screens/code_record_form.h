#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

class QFormLayout;

// One record of a code table as its page keeps it: the stored value of each
// field by its column name.
using TCodeRecord = std::map<std::string, std::string>;

// How a field of a record page is shown and stored.
struct TCodeField {
  enum TKind {
    fkEdit,   // a line edit, the text as typed
    fkUpper,  // a line edit turning its text to upper case
    fkCheck,  // a check box: Checked when shown so, else Unchecked
    fkCombo,  // a list combo of Items ("text" and key); stores the key
    fkMemo,   // the memo's whole text
    fkLines,  // a memo of at most four lines of 40: fields Column + "_1" to "_4"
    fkPhone,  // a masked edit (Mask): empty when nothing was typed, else as shown
    fkRate,   // a number shown with two decimals
    fkMoney,  // a currency edit
    fkRadio,  // radio buttons of Items ("caption" and key); stores the checked key, shows the first for another
  };
  const char* Column;
  const char* Name;
  std::string Caption;
  TKind Kind;
  int MaxLength = 0;
  const char* Checked = "Y";
  const char* Unchecked = "N";
  std::vector<std::pair<std::string, std::string>> Items = {};
  const char* Mask = "";
};

// The detail controls of a record page, made from its table of fields in a
// form of captions and controls: shows a record, stores the controls into
// one, clears them. Given secondColumnFrom, the fields from that column on
// make a second form beside the first.
class TCodeRecordForm : public QWidget {
 public:
  TCodeRecordForm(QWidget* parent, std::vector<TCodeField> fields, const char* secondColumnFrom = "");

  void Show(const TCodeRecord& record);
  // Writes every field's stored value into record.
  void Store(TCodeRecord& record) const;
  void Clear();
  // Raises, in words and with the focus on it, when a lines memo holds more than its limits:
  // Store keeps four lines of what it holds.
  void CheckLimits() const;
  // The control of a field by column; nullptr when there is none.
  QWidget* Control(const std::string& column) const;
  // The lines of an fkLines memo as typed.
  std::vector<std::string> Lines(const std::string& column) const;
  void SetLines(const std::string& column, const std::vector<std::string>& lines);
  const std::vector<TCodeField>& Fields() const { return FFields; }
  // The (first) form.
  QFormLayout* Layout() const { return FLayout; }

 private:
  std::vector<TCodeField> FFields;
  std::vector<QWidget*> FControls;
  QFormLayout* FLayout;
};

// A check box's stored value "Y" or "YES" in any case reads as checked.
bool IsYes(const std::string& value);

/*
 * Translates the system's edit masks into Qt's input masks and puts the parcel-number mask on a
 * line edit. The mask text is first split at its semicolons, then its first part is rewritten
 * character by character and the blank character appended. The same letters mean different things
 * in the two grammars, so nothing may be copied across unmapped.
 */
#include "cashiering/tax_bill_quick_search_mask.h"

#include <QLineEdit>
#include <QVariant>
#include <vector>

#include "platform/ui/latin1_text.h"
#include "taxrules/sysoptions/custom_sys_option.h"

namespace {

// The mask's fields: the mask itself, the literal switch and the blank.
std::vector<std::string> EditMaskFields(std::string_view editMask) {
  // Starts with one empty field, so the mask field exists even for an empty text.
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    // An escaped character stays with its backslash: "\;" does not end the field, and QtInputMask
    // can still tell a literal from a mask character.
    if (editMask[i] == '\\' && i + 1 < editMask.size()) {
      fields.back() += editMask.substr(i, 2);
      ++i;
    } else if (editMask[i] == ';' && fields.size() < 3) {
      fields.emplace_back();
    } else {
      fields.back() += editMask[i];
    }
  }
  return fields;
}

// Characters that Qt would read as mask characters get a backslash: "A" becomes "\A", "-" stays as
// it is.
std::string QtMaskLiteral(char c) {
  static const std::string_view special = "AaNnXx90DdHhBb#><!\\[]{}";
  return special.find(c) != std::string_view::npos ? std::string{'\\', c} : std::string(1, c);
}

// The parcel edit as the option handlers see it.
class TParcelNbrLineEdit : public IParcelNbrEdit {
 public:
  explicit TParcelNbrLineEdit(QLineEdit* edit) : FEdit(edit) {}
  bool Modified() const override { return FEdit->isModified(); }
  void SetModified(bool value) override { FEdit->setModified(value); }
  // The displayed text includes the mask's literals and blanks, which text() would leave out.
  std::string Text() const override { return ToLatin1(FEdit->displayText()); }
  void SetText(const std::string& value) override { FEdit->setText(ToQString(value)); }

 private:
  QLineEdit* FEdit;
};

}  // namespace

// For example "00-LL;0;_" becomes "99-AA;_".
std::string QtInputMask(std::string_view editMask) {
  const std::vector<std::string> fields = EditMaskFields(editMask);
  const std::string& mask = fields[0];
  std::string result;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    switch (c) {
      case '\\':
        if (i + 1 < mask.size()) result += QtMaskLiteral(mask[++i]);
        break;
      case '<':
        // "<>" ends case conversion, which Qt writes as "!". The pair is tested first, or it would
        // turn into lower case followed by upper case.
        if (i + 1 < mask.size() && mask[i + 1] == '>') {
          result += '!';
          ++i;
        } else {
          result += '<';
        }
        break;
      case '>': result += '>'; break;
      case 'A': result += 'N'; break;
      case 'a': result += 'n'; break;
      case 'L': result += 'A'; break;
      case 'l': result += 'a'; break;
      case 'C': result += 'X'; break;
      case 'c': result += 'x'; break;
      // The digits swap: a required digit is 0 here and 9 in Qt, an optional one the reverse.
      case '0': result += '9'; break;
      case '9': result += '0'; break;
      case '#': result += '#'; break;
      default: result += QtMaskLiteral(c); break;
    }
  }
  const char blank = fields.size() > 2 && !fields[2].empty() ? fields[2][0] : '_';
  return result + ';' + blank;
}

void SetPartialParcelNbrMask(QLineEdit* edit) {
  // The mask sets the case itself.
  edit->setValidator(nullptr);
  edit->setInputMask(ToQString(QtInputMask(gGlobalSysOption.GetPartialParcelNbrFormat())));
  // A mask set again keeps the handlers it has.
  if (edit->property("parcelNbrHandlers").toBool()) return;
  edit->setProperty("parcelNbrHandlers", true);
  // textEdited fires for the user's typing only, so a SetText by the handler does not call it
  // again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
    TParcelNbrLineEdit parcelEdit(edit);
    gGlobalSysOption.ParcelNbrChange(edit, &parcelEdit);
  });
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] { gGlobalSysOption.ParcelNbrExit(edit); });
}

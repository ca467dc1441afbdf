/*
 * Checks typed number text character by character, and adds line breaks or " and " to a growing
 * text only when there is already something before them.
 */
#include "reportframework/rules/report_text_checks.h"

#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"

bool IsValidNumber(const std::string& text, bool showMessage, bool allowMinus) {
  const std::string trimmed = Trim(text);
  // A blank text has no characters left after trimming, so it passes.
  for (char ch : trimmed) {
    if (IsAsciiDigit(ch) || ch == ' ' || (allowMinus && ch == '-')) continue;
    if (showMessage)
      MsgWarning(FormatStringMessage("%1 is not a valid number.  Please enter a different number.", {trimmed}));
    return false;
  }
  return true;
}

void AddCRLF(std::string& text) {
  if (!text.empty()) text += "\r\n";
}

void AddAnd(std::string& text) {
  if (!Trim(text).empty()) text += " and ";
}

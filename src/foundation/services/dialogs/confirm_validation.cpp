/*
 * Turns validation messages into dialogs and reports the decision as text, where an empty result
 * means go on. UserConfirmError sorts the lines into errors, plain warnings and optional warnings;
 * errors end the matter at once, otherwise the warnings go to ConfirmWarnings and
 * ConfirmOptionalWarnings. Both build their question the same way and differ in whether the user
 * can switch it off.
 */
#include "foundation/services/dialogs/confirm_validation.h"

#include <vector>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/dialogs/validation_messages.h"
#include "ground/values/qor_constants.h"

namespace {

// The warning texts as one question.
std::string WarningQuestion(const std::string& Warnings) {
  std::string question = ValidationValuesAsText(ReadValidationLines(Warnings));
  // A text that already ends in a question mark is asked as it stands; otherwise the standard
  // question is added.
  if (question.empty() || question.back() != '?') question += std::string(SMessageJoin) + SDoYouWishToProceed;
  return question;
}

// For "@@Price=Too low" the key is "Price". Without "@@" the key is empty, and without a following
// "=" it runs to the end of the text. With several optional warnings the first key stands for the
// whole question.
std::string OptionalWarningKey(const std::string& Warnings) {
  const std::size_t marker = Warnings.find("@@");
  if (marker == std::string::npos) return std::string();
  const std::size_t start = marker + 2;
  const std::size_t equals = Warnings.find('=', start);
  return Warnings.substr(start, equals == std::string::npos ? std::string::npos : equals - start);
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

}  // namespace

std::string ConfirmWarnings(const std::string& Warnings) {
  if (ReadValidationLines(Warnings).empty()) return std::string();
  const TModalResult answer = MsgDlg(WarningQuestion(Warnings), mtWarning, {mbYes, mbNo}, 0);
  // Only Yes accepts; another result, such as No, hands the warnings back unchanged.
  return answer == mrYes ? std::string() : Warnings;
}

std::string ConfirmOptionalWarnings(const std::string& Warnings) {
  if (ReadValidationLines(Warnings).empty()) return std::string();
  const TModalResult answer =
      OptionalMsgDlg(WarningQuestion(Warnings), mtWarning, {mbYes, mbNo}, 0, mrNone, OptionalWarningKey(Warnings));
  // A warning switched off answers mrNone: it is accepted.
  return answer == mrYes || answer == mrNone ? std::string() : Warnings;
}

std::string UserConfirmError(const std::string& Messages) {
  std::vector<TValidationLine> warnings;
  std::vector<TValidationLine> optionalWarnings;
  std::vector<std::string> errors;
  // Copied by value because the mark is cut from the name below.
  for (TValidationLine line : ReadValidationLines(Messages)) {
    if (!IsWarningName(line.Name)) {
      errors.push_back(line.Value);
      continue;
    }
    const bool optional = IsOptionalWarningName(line.Name);
    // Drops the leading mark that made the line a warning, since the Confirm functions expect
    // names without it.
    line.Name.erase(0, 1);
    (optional ? optionalWarnings : warnings).push_back(line);
  }

  // One error is enough to stop, so the warnings are not asked about, and the caller gets the full
  // original text with its marks.
  if (!errors.empty()) {
    MsgDlg(JoinedLines(errors), mtError, {mbOK}, 0);
    return Messages;
  }
  // Also taken when there are no messages at all: ConfirmWarnings then finds no lines and returns
  // empty without a dialog.
  if (optionalWarnings.empty()) return ConfirmWarnings(WriteValidationLines(warnings));
  if (warnings.empty()) return ConfirmOptionalWarnings(WriteValidationLines(optionalWarnings));

  // Both kinds: the plain warnings are asked first, then the optional ones,
  // each the usual way; a refusal of either stops the action.
  std::vector<TValidationLine> all = warnings;
  // A refusal of either question returns both kinds, plain warnings first and without their marks,
  // so the order can differ from the input.
  all.insert(all.end(), optionalWarnings.begin(), optionalWarnings.end());
  if (!ConfirmWarnings(WriteValidationLines(warnings)).empty()) return WriteValidationLines(all);
  if (!ConfirmOptionalWarnings(WriteValidationLines(optionalWarnings)).empty()) return WriteValidationLines(all);
  return std::string();
}

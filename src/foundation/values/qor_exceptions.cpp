/*
 * Holds error texts in parts, so that a caller can show a short message and keep the details
 * apart, while what() carries the combined text. The simple-or-detail kind decides from the number
 * of errors which parts are filled.
 */
#include "foundation/values/qor_exceptions.h"

#include "foundation/values/text_basics.h"

namespace {

constexpr char DefaultSeveralErrorsMessage[] = "One or more fields are not filled out correctly.";

}  // namespace

EQorDetailedException::EQorDetailedException(const std::string& shortMessage, const std::string& detailText)
    : std::runtime_error(shortMessage + DoubleLineBreak + detailText),
      shortMessage_(shortMessage),
      detailText_(detailText) {}

// The base class text depends on the number of errors, so Build makes a finished object first and
// this constructor takes it over.
EQorSimpleOrDetailException::EQorSimpleOrDetailException(const std::string& message,
                                                         const std::vector<std::string>& errors)
    : EQorSimpleOrDetailException(Build(message, errors)) {}

EQorSimpleOrDetailException::EQorSimpleOrDetailException(const std::string& message, const std::string& shortMessage,
                                                         const std::string& detailText, const std::string& firstError)
    : std::runtime_error(message), shortMessage_(shortMessage), detailText_(detailText), firstError_(firstError) {}

EQorSimpleOrDetailException EQorSimpleOrDetailException::Build(const std::string& message,
                                                               const std::vector<std::string>& errors) {
  // No errors leave every part empty, even when a message was given.
  if (errors.empty()) return EQorSimpleOrDetailException("", "", "", "");
  std::string text;
  for (const std::string& line : errors) text += line + "\r\n";
  // A single error replaces the message: "A" gives "A\r\n" as full and short text, with no details
  // and no first error.
  if (errors.size() == 1) return EQorSimpleOrDetailException(text, text, "", "");
  // A blank message falls back to the default. With errors "A" and "B" the details are
  // "A\r\nB\r\n" and the first error is "A".
  const std::string shortMessage = Trim(message).empty() ? DefaultSeveralErrorsMessage : message;
  return EQorSimpleOrDetailException(shortMessage + DoubleLineBreak + text, shortMessage, text, errors.front());
}

/*
 * Builds the texts of two exceptions that keep a short message and a detail beside the full what()
 * text. For validation errors, Build picks the form by the number of errors, and the public
 * constructor copies or moves from its result, since the base class message must be settled at
 * construction.
 */
#include "ground/values/qor_exceptions.h"

#include "ground/values/qor_constants.h"
#include "ground/values/text_basics.h"

namespace {

constexpr char DefaultSeveralErrorsMessage[] = "One or more fields are not filled out correctly.";

}  // namespace

EQorDetailedException::EQorDetailedException(const std::string& shortMessage, const std::string& detailText)
    : std::runtime_error(shortMessage + SMessageJoin + detailText),
      shortMessage_(shortMessage),
      detailText_(detailText) {}

EQorSimpleOrDetailException::EQorSimpleOrDetailException(const std::string& message, const TStringList& errors)
    : EQorSimpleOrDetailException(Build(message, errors)) {}

EQorSimpleOrDetailException::EQorSimpleOrDetailException(const std::string& message, const std::string& shortMessage,
                                                         const std::string& detailText, const std::string& firstError)
    : std::runtime_error(message), shortMessage_(shortMessage), detailText_(detailText), firstError_(firstError) {}

EQorSimpleOrDetailException EQorSimpleOrDetailException::Build(const std::string& message, const TStringList& errors) {
  if (errors.IsEmpty()) return EQorSimpleOrDetailException("", "", "", "");
  const std::string text = errors.Text();
  // A single error replaces the caller's message altogether, and detail and first error stay
  // empty.
  if (errors.Count() == 1) return EQorSimpleOrDetailException(text, text, "", "");
  // A blank message gives way to the default, so the summary above the list is not empty.
  const std::string shortMessage = Trim(message).empty() ? DefaultSeveralErrorsMessage : message;
  return EQorSimpleOrDetailException(shortMessage + SMessageJoin + text, shortMessage, text, errors[0]);
}

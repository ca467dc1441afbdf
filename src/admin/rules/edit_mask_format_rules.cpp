/*
 * Completes, splits and checks edit-mask texts and the county number; the refusal functions return
 * a message, or empty text when the input passes.
 */
#include "admin/rules/edit_mask_format_rules.h"

#include "admin/rules/collection_option_rules.h"
#include "ground/values/text_basics.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string CompleteMaskFormat(const std::string& format) {
  const auto first = format.find(';');
  // For "999;1;_" the rest is "1;_", three characters starting with "1;", so the format is already
  // complete. "999;1;" leaves two characters and goes on to get its blank, while "999" gets all of
  // ";1; ".
  if (first != std::string::npos) {
    const std::string rest = format.substr(first + 1);
    if (rest.size() == 3 && rest.compare(0, 2, "1;") == 0) return format;
  }
  if (EndsWith(format, ";1;")) return format + " ";
  return format + ";1; ";
}

TMaskFormatParts SplitMaskFormat(const std::string& format) {
  TMaskFormatParts parts;
  const auto first = format.find(';');
  parts.Mask = format.substr(0, first);
  if (first == std::string::npos) return parts;
  const auto second = format.find(';', first + 1);
  // The length test keeps "999;1;" from being read past its end; Blank then stays "_".
  if (second != std::string::npos && second + 1 < format.size()) parts.Blank = format[second + 1];
  return parts;
}

std::string MaskFormatWithBlank(const std::string& inputMask, char blank) {
  return Trim(inputMask.substr(0, inputMask.find(';'))) + ";1;" + std::string(1, blank);
}

std::string ParcelFormatRefusal(const std::string& format) {
  if (format.substr(0, format.find(';')).find(' ') != std::string::npos)
    return "Parcel number format cannot contain spaces.";
  return {};
}

std::string CountyNumberRefusal(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return {};
  // Text that is no whole number becomes -1 and so falls under the same refusal as a negative one.
  const int number = IntegerTextOr(text, -1);
  if (number < 0 || number > 99) return "County Number must be between 0 and 99.";
  return {};
}

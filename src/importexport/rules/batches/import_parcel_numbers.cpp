/*
 * Brings delivered parcel numbers into the form the office's edit mask asks for.
 * PreprocessParcelNum applies the prefix rule and MaskParcelNbr formats its result, while
 * ParcelNumberRefusal checks a number as it stands against the same format.
 */
#include "importexport/rules/batches/import_parcel_numbers.h"

#include "ground/values/edit_mask_parts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_texts.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/mask_text.h"

std::string TImportParcelNumbers::ConditionalMask(const std::string& text, const std::string& prefix) const {
  std::string result;
  TCustomSysOption::MaskParcelNbrCond(text, Replace(FullParcelNbrFormat, ";1;", ";0;"), FormatLiteral,
                                      BlankNumberLength, prefix, result);
  return result;
}

std::string TImportParcelNumbers::PreprocessParcelNum(const std::string& text) const {
  const std::string parcel = RightTrimmed(text);
  // Without this return a blank number would come back as the bare prefix and look like a real
  // one.
  if (parcel.empty()) return {};
  std::string rule = ParcelNumPrefix;
  const bool conditional = !rule.empty() && rule.front() == '!';
  if (conditional) rule.erase(0, 1);
  std::string result;
  if (rule.compare(0, 2, "**") == 0) {
    const std::string strip = rule.substr(2);
    // Rule "**12-" turns "12-345" into "345" and leaves "45-6" alone; without the asterisks, rule
    // "12-" turns "345" into "12-345".
    result = parcel.compare(0, strip.size(), strip) == 0 ? RightTrimmed(parcel.substr(strip.size())) : parcel;
  } else {
    result = rule + parcel;
  }
  // The prefix has been added or stripped by now, so the masking gets an empty one.
  return conditional ? ConditionalMask(result, "") : result;
}

std::string TImportParcelNumbers::MaskParcelNbr(const std::string& text) const {
  return FormatMaskText(Replace(FullParcelNbrFormat, ";1;", ";0;"), PreprocessParcelNum(text));
}

std::string TImportParcelNumbers::MaskParcelNbrConditional(const std::string& text) const {
  return ConditionalMask(text, ParcelNumPrefix);
}

std::string TImportParcelNumbers::ParcelNumberRefusal(const std::string& parcel) const {
  if (Trim(parcel).empty()) return "The line has no parcel number";
  // A format without a mask part is replaced by "C", which the message then quotes as the format.
  const std::string format = SplitEditMask(FullParcelNbrFormat).Mask.empty() ? "C" : FullParcelNbrFormat;
  if (HoldsMaskData(format, parcel)) return {};
  return "'" + parcel + "' is not a parcel number under the parcel number format " +
         std::string(SplitEditMask(format).Mask);
}

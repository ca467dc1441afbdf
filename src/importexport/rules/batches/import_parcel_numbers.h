#pragma once

#include <string>

// How an importer turns a delivered parcel number into the office's one.
struct TImportParcelNumbers {
  // The prefix rule: a prefix to prepend, "**" and a prefix to strip, either
  // led by "!" for conditional masking afterwards; empty changes nothing.
  std::string ParcelNumPrefix;
  std::string FullParcelNbrFormat;  // the system's full edit mask
  std::string FormatLiteral;
  int BlankNumberLength = 0;

  std::string PreprocessParcelNum(const std::string& text) const;
  // Preprocessed, then placed into the full format without its literals.
  std::string MaskParcelNbr(const std::string& text) const;
  std::string MaskParcelNbrConditional(const std::string& text) const;
  // Why a staged parcel number is none: blank, or not one under the full
  // format (only blanks and separators, or a character the format takes
  // nowhere); empty when it is one.
  std::string ParcelNumberRefusal(const std::string& parcel) const;

 private:
  std::string ConditionalMask(const std::string& text, const std::string& prefix) const;
};

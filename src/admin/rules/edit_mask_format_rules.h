#pragma once

#include <string>

// The rules of an edit-mask format option ("mask;1;blank") and of the
// software configuration page.

// A format whose part after the first ";" is "1;" and one character is kept;
// one ending in ";1;" gets a blank; any other gets ";1; " appended.
std::string CompleteMaskFormat(const std::string& format);

// The mask part (before the first ";") and the blank character (the one
// after a second ";", else "_") of a format.
struct TMaskFormatParts {
  std::string Mask;
  char Blank = '_';
};
TMaskFormatParts SplitMaskFormat(const std::string& format);

// The input mask text cut before its first ";", trimmed, then ";1;" and the
// blank character.
std::string MaskFormatWithBlank(const std::string& inputMask, char blank);

// "Parcel number format cannot contain spaces." when the mask part holds a
// blank; empty when it passes.
std::string ParcelFormatRefusal(const std::string& format);

// "County Number must be between 0 and 99." unless the text is empty or a
// whole number from 0 to 99.
std::string CountyNumberRefusal(const std::string& text);

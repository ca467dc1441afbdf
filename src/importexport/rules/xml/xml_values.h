#pragma once

#include <string>

#include "ground/values/tdatetime.h"

// The value forms of the XML tax-period file.

// "yyyy-mm-dd" for a date without time of day, else
// "yyyy-mm-ddThh:mm:ss.zzzZ".
std::string XmlDateText(TDateTime value);
// The date of "yyyy-mm-dd", with the time of day at positions 12-13, 15-16,
// 18-19 and 21-23 read only when the text is longer than 16 characters (a
// missing or unreadable part counts 0). Raises EConvertError for a text
// that does not begin with a date.
TDateTime XmlDateValue(const std::string& text);

// A Y/N column's value from an element: "Y" for "1" and for a text
// beginning with T or Y (any case), else "N".
std::string XmlYNValue(const std::string& text);
// A Boolean from an element: a text beginning with T or Y (any case).
bool XmlBooleanValue(const std::string& text);
// A whole number from an element; 0 when the text is not one.
int64_t XmlIntegerValue(const std::string& text);

// A Y/N column's element name: the lower-case column name without its final "yn".
std::string XmlYNElementName(const std::string& column);

#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

// The text forms of the web export's configuration and status file.

// Items between slashes: "a/b" and "/a/b/" both give a and b. Blanks and
// control characters before an item are skipped, blanks inside or after it
// stay; an item in double quotes may hold "/" ("" for one quote); empty and
// blank items are dropped.
void DelimToStringList(const std::string& text, TStringList& list);
// "/" + the items joined by "/" + "/" ("//" for none); without the leading
// "/" when the first item is "!" ("!/a/b/").
std::string StringListToDelim(const TStringList& list);

// The year of a tax period code: its second and third characters as a
// number (40 when they are none), above 39 in the 1900s, else the 2000s.
int WebExpTaxPeriodToYear(const std::string& code);
// An ordering number of tax period codes: year * 100 + the position of the
// season letter in the alphabet; 0 for an empty code.
int TaxPeriodtoHash(const std::string& code);
// The date as mm-dd-yyyy.
std::string TSumDate(TDateTime date);
// The same day and month of the next year (28 February for 29 February).
TDateTime OneYearLater(TDateTime date);

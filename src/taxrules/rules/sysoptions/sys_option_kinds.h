#pragma once

#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// How a system option's stored text reads and what its setter stores.
enum class TSysOptionKind {
  Text,
  YesNo,          // "Y" (one character) or "YES" (longer), any case
  NotN,           // true unless exactly "N"
  IntegerOr0,     // a whole number, 0 when the text is none
  IntegerOr1,     // a whole number, 1 when the text is none
  StrictInteger,  // a whole number, EConvertError when the text is none
  Money,          // "$", "," dropped, "(...)" negative, 0 when no amount
  PlainMoney,     // a plain decimal amount, 0 when none
  Date,           // MM/dd/yyyy, 0 (no date) when empty or invalid
  DataFolder,     // a folder; the default is a folder under the data folder
  CopyMode,       // 0 copy, 1 move, 2 link
  Period          // the first three characters
};

bool SysOptionYesNo(std::string_view text);
bool SysOptionNotN(std::string_view text);
int SysOptionInteger(std::string_view text, int fallback);
// Raises EConvertError naming the key and the text.
int SysOptionStrictInteger(std::string_view key, std::string_view text);
Currency SysOptionMoney(std::string_view text);
Currency SysOptionPlainMoney(std::string_view text);
TDateTime SysOptionDate(std::string_view text);

std::string SysOptionFlagText(bool value);
std::string SysOptionIntegerText(int value);
// Plain decimal text with "." whatever the locale.
std::string SysOptionMoneyText(Currency value);
// MM/dd/yyyy whatever the locale; empty for 0 and the blank date.
std::string SysOptionDateText(TDateTime value);

// A folder under the data folder, ending in its separator.
std::string SysOptionDataFolder(std::string_view subFolder);
// The folder with the separator it uses ("\" for a folder written with
// backslashes only, else "/") appended when it does not end in one.
std::string WithFolderSeparator(std::string folder);

#pragma once

#include <span>
#include <string_view>

// What the schema catalogue says of each column domain, for checks and
// tools that look domains up by name.
enum class TDomainBaseType { Text, Memo, Int32, Int16, Int64, Currency, Datetime, Number };

// The literal a domain's renderer writes; None when it has no renderer.
enum class TSqlLiteralKind {
  None,
  Text,
  Memo,
  Integer,
  Currency,
  Number,
  Date,
  Datetime,
  CurrentTimestamp,
  CurrentUser
};

// The domain's validator: none, one that accepts every value, or a list.
enum class TDomainCheck { None, AcceptAny, AllowedList };

struct TDomainInfo {
  std::string_view Name;
  TDomainBaseType BaseType;
  int Width;  // characters of a text domain, -1 for the other types
  TSqlLiteralKind SqlLiteral;
  TDomainCheck Check;
  std::span<const std::string_view> AllowedValues;
};

// Every domain, sorted by name.
std::span<const TDomainInfo> DomainCatalogue();
// The domain of that exact name, or null.
const TDomainInfo* FindDomainInfo(std::string_view name);

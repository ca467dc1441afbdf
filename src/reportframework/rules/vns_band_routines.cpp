// The "VNS Routines" that act on a band's components and build payment lines.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "platform/report/script_host.h"
#include "reportframework/rules/vns_routine_functions.h"
#include "reportframework/rules/vns_routines.h"

namespace vns_routines {

namespace {

// The band a Band argument names; "Self" in a band's event is that band.
std::string BandName(const CallArgs& args, size_t i) {
  std::string name = TextArg(args, i);
  return SameText(name, "Self") ? std::string("Band") : name;
}

bool WholeNumberOrMore(const std::string& text, int64_t& number) {
  return TryParseInteger(text, number) && number >= 0;
}

// The levy number at the end of a name: the text after its last "_", or
// (for data fields) every digit of the name joined.
bool LevyNumber(const std::string& name, bool digitFallback, std::string& number) {
  // "LEVY_3" gives "3". "LEVY2_AMT" has no number after its "_", so only the digit fallback finds
  // "2"; the fallback joins digits from the whole name, so "TAX1LEVY2" gives "12". The number
  // stays text because it is appended to a field name. On false, the text left in it means
  // nothing.
  int64_t parsed = 0;
  const size_t underscore = name.rfind('_');
  number = Trim(underscore == std::string::npos ? name : name.substr(underscore + 1));
  if (WholeNumberOrMore(number, parsed)) return true;
  if (!digitFallback) return false;
  number.clear();
  for (char c : name)
    if (std::isdigit(static_cast<unsigned char>(c))) number += c;
  return WholeNumberOrMore(number, parsed);
}

// Shown, then hidden when the heading of its levy number is empty.
void ShowUnlessHeadingEmpty(report::ScriptHost& host, const report::ComponentInfo& component,
                            const std::string& pipeline, const std::string& number) {
  // Shown first because an earlier call may have hidden it. A pipeline without such a heading
  // field leaves the component visible; only a heading that exists and is null or empty hides it.
  host.setProperty(component.userName, "Visible", Value::Boolean(true));
  std::optional<Value> heading = host.pipelineField(pipeline, "Heading" + number);
  if (heading && (heading->IsNull() || heading->AsText().empty()))
    host.setProperty(component.userName, "Visible", Value::Boolean(false));
}

// Calc components take part in both variants, Field components only when allDataTexts is set; both
// are matched by their data field. Lines are matched by user name, without the digit fallback. A
// component with no levy number keeps its visibility.
Value ShowHideLevyColumns(CallArgs& args, CallContext& context, bool allDataTexts) {
  report::ScriptHost& host = *context.host;
  const std::string pipeline = TextArg(args, 1);
  for (const report::ComponentInfo& component : host.bandComponents(BandName(args, 0))) {
    std::string number;
    if ((component.kind == "Calc" || (allDataTexts && component.kind == "Field")) &&
        LevyNumber(component.dataField, true, number))
      ShowUnlessHeadingEmpty(host, component, pipeline, number);
    else if (component.kind == "Line" && LevyNumber(component.userName, false, number))
      ShowUnlessHeadingEmpty(host, component, pipeline, number);
  }
  return Value();
}

bool IsNumber(report::ValueType type) {
  return type == report::ValueType::Integer || type == report::ValueType::Money || type == report::ValueType::Float;
}

// Null counts as zero and an integer as whole currency units; any other type goes through its
// formatted text.
Currency MoneyOf(const Value& value) {
  switch (value.Type()) {
    case report::ValueType::Money:
      return value.AsMoney();
    case report::ValueType::Integer:
      return Currency::FromUnits(value.AsInteger());
    case report::ValueType::Null:
      return Currency();
    default:
      return StringtoCurr(report::FormatValue(value));
  }
}

}  // namespace

Value ShowHideTotalLines(CallArgs& args, CallContext& context) {
  return ShowHideLevyColumns(args, context, false);
}

Value ShowHideDetailFields(CallArgs& args, CallContext& context) {
  return ShowHideLevyColumns(args, context, true);
}

Value ShowHideLines(CallArgs& args, CallContext& context) {
  const bool show = BooleanArg(args, 1);
  for (const report::ComponentInfo& component : context.host->bandComponents(BandName(args, 0)))
    if (component.kind == "Line") context.host->setProperty(component.userName, "Visible", Value::Boolean(show));
  return Value();
}

// Hides the band when every money value it shows is zero; a band without
// one stays.
Value CheckforZeroValues(CallArgs& args, CallContext& context) {
  report::ScriptHost& host = *context.host;
  const std::string band = BandName(args, 0);
  bool allZero = true;
  bool moneySeen = false;
  for (const report::ComponentInfo& component : host.bandComponents(band)) {
    const bool dataText = component.kind == "Field" || component.kind == "Calc";
    // A "$" in the display format is what marks a component as money; other data texts have no say
    // in the result.
    if (!dataText || component.displayFormat.find('$') == std::string::npos) continue;
    const Value value = host.getProperty(component.userName, "Value");
    moneySeen = true;
    // Tests the value as it is displayed: a Field of 0.004 shown with two decimals reads as zero.
    if (StringtoCurr(report::FormatValue(value, component.displayFormat)) != Currency()) {
      allZero = false;
      break;
    }
    // A Calc is also tested on its unformatted value, so 0.004 in a Calc keeps the band visible
    // although it displays as zero.
    if (component.kind == "Calc" && IsNumber(value.Type()) && MoneyOf(value) != Currency()) {
      allZero = false;
      break;
    }
  }
  if (!moneySeen) allZero = false;
  // Set both ways, so a band hidden by an earlier call shows again once it has an amount.
  host.setProperty(band, "Visible", Value::Boolean(!allZero));
  args.setVar(1, Value::Boolean(allZero));
  return Value();
}

Value CalculateCheckDigit(CallArgs& args, CallContext&) {
  // The leading :: picks the global function; the bare name would find this wrapper.
  return Value::Integer(::CalculateCheckDigit(TextArg(args, 0)));
}

Value PackNumber(CallArgs& args, CallContext&) {
  return Value::Text(
      ::PackNumber(MoneyArg(args, 0), static_cast<int>(IntegerArg(args, 1)), static_cast<int>(IntegerArg(args, 2))));
}

}  // namespace vns_routines

// Digits are weighted 1, 2, 1, 2 from the left, and a doubled digit is added whole. "1234" sums to
// 1 + 4 + 3 + 8 = 16 and gives 10 - 6 = 4. Other characters add nothing but still take a position,
// so they shift the weights after them. The result runs from 1 to 10; an empty text gives 10.
int CalculateCheckDigit(std::string_view value) {
  int sum = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
    sum += (i + 1) % 2 == 1 ? digit : 2 * digit;
  }
  return 10 - sum % 10;
}

// Writes the amount without a decimal point, zero-filled on the left: 12.34 with length 8 and two
// decimals gives "00001234". A minus sign comes on top of the length, and a whole part too wide
// for it is not cut.
std::string PackNumber(Currency amount, int totalLength, int impliedDecimals) {
  impliedDecimals = std::max(0, impliedDecimals);
  // Currency holds four decimals, so places beyond the fourth are filled with zeros.
  const int kept = std::min(impliedDecimals, 4);
  const Currency rounded = RoundCurrency(kept, amount);
  int64_t units = rounded.Raw();  // ten-thousandths
  const bool negative = units < 0;
  if (negative) units = -units;
  std::string digits = std::to_string(units / 10000);
  // Adding 10000 keeps the leading zeros of the fraction: 0.05 is 500 units, 10500 as text, and
  // "05" after dropping the 1 and keeping two places.
  std::string decimals =
      std::to_string(10000 + units % 10000).substr(1, kept) + std::string(impliedDecimals - kept, '0');
  const int wholeWidth = totalLength - impliedDecimals;
  // Compared as signed numbers first, since the width can be negative and the unsigned subtraction
  // would then wrap.
  if (static_cast<int>(digits.size()) < wholeWidth) digits.insert(0, wholeWidth - digits.size(), '0');
  return (negative ? "-" : "") + digits + decimals;
}

// The tax year begins on 1 April: 31 March 2024 belongs to 2023, 1 April 2024 to 2024.
int TaxYearOn(TDateTime day) {
  const DateParts parts = DecodeDate(day);
  return parts.month >= 4 ? parts.year : parts.year - 1;
}

// Today without its time of day, then the first of each of the next two months. From 15 November
// 2024 that is 1 December 2024 and 1 January 2025; each step carries the year by itself when it
// passes December.
std::array<TDateTime, 3> DefaultPayoffDates(TDateTime today) {
  const DateParts parts = DecodeDate(today);
  const int next = parts.month % 12 + 1;
  const int nextYear = parts.year + (parts.month == 12 ? 1 : 0);
  const int after = next % 12 + 1;
  const int afterYear = nextYear + (next == 12 ? 1 : 0);
  return {std::floor(today), EncodeDate(nextYear, next, 1), EncodeDate(afterYear, after, 1)};
}

/*
 * Turns report texts into values that are ready to use: shortened ID lists, payoff dates, and
 * numbers that fall back to 0 instead of failing. The numeric readers share one signature, so
 * NumericCriteria can pair a criterion key with each function that reads it, and a key may
 * therefore occur more than once in its list.
 */
#include "reportframework/rules/report_utils.h"

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"

namespace {

constexpr int MostTaxIDs = 50;

}  // namespace

void ChopTaxIDList(std::string& taxIDs) {
  TStringList ids;
  Split(taxIDs, "/", ids);
  if (ids.Count() <= MostTaxIDs) return;
  std::string chopped;
  for (int i = 0; i < MostTaxIDs; ++i) chopped += ids[i] + "/";
  taxIDs = chopped;
}

void GetPayoffDateInitialStates(std::string& date1, std::string& date2, std::string& date3,
                                const std::optional<std::string>& baseDate) {
  const TDateTime base = baseDate ? StringtoDate(*baseDate) : Storage()->CurrentDate();
  date1 = DateToString(DateOf(base));
  int year = 0;
  int month = 0;
  int day = 0;
  DecodeDate(base, year, month, day);
  // The day is dropped, and month and year carry over from one step to the next: a base of 15
  // November 2023 gives 11/15/2023, 12/01/2023 and 01/01/2024.
  IncTheMonth(month, year);
  date2 = DateToString(EncodeDate(year, month, 1));
  IncTheMonth(month, year);
  date3 = DateToString(EncodeDate(year, month, 1));
}

void IncTheMonth(int& month, int& year) {
  if (month >= 12) {
    month = 1;
    ++year;
  } else {
    ++month;
  }
}

bool AnyUnitsInTenativeCycle(int assessmentYear, const TStringList& taxUnits) {
  if (assessmentYear <= 0) return false;
  for (int i = 0; i < taxUnits.Count(); ++i) {
    if (YearIsTentative(assessmentYear, taxUnits[i])) return true;
  }
  return false;
}

int WholeNumberOr0(const std::string& text) {
  int64_t value = 0;
  // The text is parsed in 64 bits and its range checked before the cast, so "3000000000" gives 0
  // and not a wrapped number.
  return TryParseInteger(Trim(text), value) && value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

double RateOr0(const std::string& text) {
  std::string digits;
  // These characters are dropped wherever they stand, so "$1,250.5" reaches NumberOr0 as "1250.5".
  for (char c : text)
    if (c != '$' && c != ',' && c != ' ') digits += c;
  return NumberOr0(digits);
}

double NumberOr0(const std::string& text) {
  double value = 0;
  return TryParseFloat(Trim(text), value) ? value : 0;
}

double MoneyOr0(const std::string& text) {
  if (!IsCurrencyString(text)) return 0;
  // A text that passes the currency test but still makes the conversion throw counts as 0 too.
  try {
    return StringtoCurr(text).ToDouble();
  } catch (...) {
    return 0;
  }
}

namespace {

// Widens the int result, because a TNumericCriterionReader has to return a double.
double WholeNumber(const std::string& text) {
  return WholeNumberOr0(text);
}

}  // namespace

const std::vector<TNumericCriterion>& NumericCriteria() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. It holds 20 entries: 12 for the dollar ranges, 4 for the acreages and 4 for the rates.
  static const std::vector<TNumericCriterion> keys = [] {
    std::vector<TNumericCriterion> list;
    // Parcel and district criteria and the tax-system description read the
    // dollar ranges as whole numbers, the zone report as numbers, the tax-bill
    // description as amounts.
    for (const char* key : {"BEGINCURRENTASSESSED", "ENDCURRENTASSESSED", "BEGINCURRENTTAXABLE", "ENDCURRENTTAXABLE"})
      for (const TNumericCriterionReader read : {&WholeNumber, &NumberOr0, &MoneyOr0}) list.push_back({key, read});
    for (const char* key : {"BEGINACREAGE", "ENDACREAGE"})
      for (const TNumericCriterionReader read : {&NumberOr0, &MoneyOr0}) list.push_back({key, read});
    // The statistics report's rates.
    for (const char* key : {"EDTUNPAIDINT", "EDTDEFERREDINT", "EDTUNPAIDPEN", "EDTDEFERREDPEN"})
      list.push_back({key, &RateOr0});
    return list;
  }();
  return keys;
}

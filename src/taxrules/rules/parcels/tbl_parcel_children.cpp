/*
 * Gives a parcel's legal descriptions, contacts, certificates and recordings typed rows and lists
 * on top of the generic row models. The list constructors pass their row class to the base, and
 * the GetItem casts depend on that choice. Certificate edits come in as text: the setters turn
 * them into column values, and Validate judges the result afterwards.
 */
#include "taxrules/rules/parcels/tbl_parcel_children.h"

#include <climits>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/models/rows/parcelcontacts.h"
#include "data/models/rows/parceliftcfts.h"
#include "data/models/rows/parcellegals.h"
#include "data/models/rows/parcelrecordings.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"

namespace {

int32_t ParcelYearFromText(const std::string& text) {
  int64_t year = 0;
  // The range is tested before the cast, so a number too big for 32 bits becomes 0 instead of
  // wrapping: "abc" and "3000000000" both give 0.
  if (!TryParseInteger(text, year) || year < INT_MIN || year > INT_MAX) return 0;
  return static_cast<int32_t>(year);
}

std::string ParcelCategoryWithoutBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

TTblParcelLegals::TTblParcelLegals() : TParcellegals(RowClass<TTblParcelLegal>()) {}

TTblParcelLegal* TTblParcelLegals::GetItem(int index) const {
  // The unchecked cast holds because the constructor makes TTblParcelLegal the row class of the
  // list.
  return static_cast<TTblParcelLegal*>(TParcellegals::GetItem(index));
}

TTblParcelLegal* TTblParcelLegals::ItemAsOfDate(TDateTime date) const {
  // Relies on ascending as-of dates: walking back from the end, the first row not later than the
  // date is the latest in force. With rows of 2010 and 2015, a date in 2012 skips 2015 and returns
  // 2010.
  for (int index = Count() - 1; index >= 0; --index)
    if (GetItem(index)->GetAsofdate() <= date) return GetItem(index);
  return nullptr;
}

TTblParcelLegal* TTblParcelLegals::ItemForDate(TDateTime date) const {
  for (int index = Count() - 1; index >= 0; --index)
    if (GetItem(index)->GetAsofdate() == date) return GetItem(index);
  return nullptr;
}

TCustomQvContact* TTblParcelContact::GetTContact() const {
  return Storage()->TQvContacts_ByPK(GetContactid());
}

TTblParcelContacts::TTblParcelContacts() : TParcelcontacts(RowClass<TTblParcelContact>()) {}

TTblParcelContact* TTblParcelContacts::GetItem(int index) const {
  return static_cast<TTblParcelContact*>(TParcelcontacts::GetItem(index));
}

TTblParcelContact* TTblParcelContacts::ByCategory(const std::string& categoryCode) const {
  // Only the stored category loses its trailing blanks, so the argument must come without them.
  // "OWNER1" is looked up as "OWNER".
  const std::string code = categoryCode.substr(0, 5);
  for (int index = 0; index < Count(); ++index)
    if (ParcelCategoryWithoutBlanks(GetItem(index)->GetCategorycode()) == code) return GetItem(index);
  return nullptr;
}

const TPropTable& TTblParcelIFTCFT::PropTable() const {
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &TTblParcelIFTCFT::GetBaseYearStr, &TTblParcelIFTCFT::SetBaseYearStr>("BaseYearStr"),
      MakeProp<TPropKind::String, &TTblParcelIFTCFT::GetExpireYearStr, &TTblParcelIFTCFT::SetExpireYearStr>(
          "ExpireYearStr"),
      MakeProp<TPropKind::String, &TTblParcelIFTCFT::GetBaseValueStr, &TTblParcelIFTCFT::SetBaseValueStr>(
          "BaseValueStr"),
      MakeProp<TPropKind::String, &TTblParcelIFTCFT::GetLastEditDateStr, &TTblParcelIFTCFT::SetLastEditDateStr>(
          "LastEditDateStr"),
  };
  // Chained to the base class's table, so these text properties add to the column properties. Both
  // statics are built once, on the first call.
  static const TPropTable table("TTblParcelIFTCFT", &TCustomParceliftcft::PropTable(), properties);
  return table;
}

std::string TTblParcelIFTCFT::GetBaseYearStr() const {
  return std::to_string(GetBaseyear());
}

void TTblParcelIFTCFT::SetBaseYearStr(const std::string& value) {
  // Unreadable text is stored as 0 without an error here; Validate then refuses it because 0 is
  // below 1000.
  SetBaseyear(ParcelYearFromText(value));
}

std::string TTblParcelIFTCFT::GetExpireYearStr() const {
  return std::to_string(GetExpirationyear());
}

void TTblParcelIFTCFT::SetExpireYearStr(const std::string& value) {
  SetExpirationyear(ParcelYearFromText(value));
}

std::string TTblParcelIFTCFT::GetBaseValueStr() const {
  return FormatCurrencyText(Currency::FromUnits(GetBasevalue()), 0);
}

void TTblParcelIFTCFT::SetBaseValueStr(const std::string& value) {
  int32_t dollars = 0;
  // Unlike the years, a refused amount throws before the column is written, so the old value
  // stays.
  if (!TryTypedWholeDollars(value, dollars)) throw EVNSBRException(WholeDollarsRefusal(value));
  SetBasevalue(dollars);
}

std::string TTblParcelIFTCFT::GetLastEditDateStr() const {
  return DateToString(GetLasteditdate());
}

void TTblParcelIFTCFT::SetLastEditDateStr(const std::string& value) {
  SetLasteditdate(StringtoDate(value));
}

bool TTblParcelIFTCFT::Validate(TStringList* messages) {
  TStringList unused;
  // With no list from the caller, a local one takes the messages, because the result below depends
  // on their count.
  TStringList& lines = messages != nullptr ? *messages : unused;
  const bool columnsValid = TCustomParceliftcft::Validate(&lines);
  // Clearing drops the column messages and whatever the caller's list held before, so the column
  // result lives on only in columnsValid. A false result can therefore come with an empty list.
  lines.Clear();
  const TCustomModel* row = this;
  if (Trim(GetCertificatetype()).empty()) lines.AddObject("You must enter a certificate type.", row);
  if (GetBaseyear() < 1000) lines.AddObject("First year must be greater than or equal to 1000.", row);
  if (GetExpirationyear() < 1000) lines.AddObject("Final year must be greater than or equal to 1000.", row);
  // A row with a message of its own is not valid either.
  return columnsValid && lines.Count() == 0;
}

TTblParcelIFTCFTs::TTblParcelIFTCFTs() : TParceliftcfts(RowClass<TTblParcelIFTCFT>()) {}

TTblParcelIFTCFT* TTblParcelIFTCFTs::GetItem(int index) const {
  return static_cast<TTblParcelIFTCFT*>(TParceliftcfts::GetItem(index));
}

std::string TParcelTIFA::GetBaseValueStr() const {
  // The column holds whole dollars, so no decimals are shown.
  return FormatCurrencyText(Currency::FromUnits(GetBasevalue()), 0);
}

TTblParcelRecordings::TTblParcelRecordings() : TParcelrecordings(RowClass<TTblParcelRecording>()) {}

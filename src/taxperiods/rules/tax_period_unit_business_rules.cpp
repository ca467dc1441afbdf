/*
 * Checks whether a tax period may be created, and creates it with its control rows and their
 * prior-year messages. CanCloneTaxPeriod gathers every refusal and writes nothing.
 * CloneTaxPeriodUnit writes within one procedure work: first the period and its rows, from an
 * earlier period or from defaults, then the messages, then Apply. The message step reads back the
 * rows just written, so it cannot come earlier. Creation itself repeats only the year-text check
 * and the search for the source period, so the other rules hold only if CanCloneTaxPeriod was
 * asked first.
 */
#include "taxperiods/rules/tax_period_unit_business_rules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_taxes_taxbillmessage.h"
#include "data/models/views/view_taxunits.h"
#include "data/models/views/view_villages.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

const char* const kPriorYearMessage = "WGPriorYR";
// Starts with a blank because the year is put directly before it, as in "2023 taxes were turned
// over".
const char* const kPriorYearSentence = " taxes were turned over as delinquent to the County Treasurer. ";

// Accepts either case of the letter. The cast matters because toupper is undefined for negative
// char values.
bool IsVillagePeriod(const std::string& period) {
  return !period.empty() && std::toupper(static_cast<unsigned char>(period[0])) == 'V';
}

// A date can be missing in two ways, as 0 or as the null date, and both must be tested before the
// date is decoded.
bool IsDateSet(TDateTime date) {
  return date != 0 && !IsNullDate(date);
}

// The same month and day `years` later; 29 February becomes the 28th in a
// year without it.
TDateTime AddYears(TDateTime date, int years) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  year += years;
  // 29 February 2024 plus one year gives a last day of 28, so the result is 28 February 2025; plus
  // four years it stays the 29th. Without the limit EncodeDate would be handed a day that does not
  // exist. Only year, month and day are carried over, so a time of day is dropped.
  const int lastDay = DaysInMonth(year, month);
  return EncodeDate(year, month, day > lastDay ? lastDay : day);
}

// The default dates of a period, all asked for.
TJxTaxcontrolHandlenulldatesResult PeriodDefaultDates(const std::string& period) {
  TJxTaxcontrolHandlenulldatesResult* dates = RequiredStorage().JxTaxcontrolHandlenulldates(period, 0, 0, 0, 0, 0);
  if (dates == nullptr) throw std::runtime_error("No default dates for tax period " + period);
  // Returned as a copy, so the caller's dates do not depend on what later storage calls do with
  // the result object.
  return *dates;
}

// A control row that a new period gets for a unit or village it has no row for.
struct TDefaultControlRow {
  // DefaultRowOf fills either this or VillageCode; the other stays empty and so tells which kind
  // the row is for.
  std::string TaxUnit;
  std::string VillageCode;
  Currency AdminFeeRate;
  Currency MinAdminFee;
  std::string Treasurer[4];
  bool SummerSettlement = false;
};

// From defaults a row takes the treasurer lines, and a tax unit's row its
// default admin fee rate and minimum; otherwise these stay empty.
template <class TUnitOrVillage>
TDefaultControlRow DefaultRowOf(const TUnitOrVillage& source, bool fromDefaults) {
  // Decided at compile time, so that neither type has to offer the getters of the other; a plain
  // if would need both branches to compile for both types.
  constexpr bool village = std::is_same_v<TUnitOrVillage, TCustomViewVillage>;
  TDefaultControlRow row;
  if constexpr (village)
    row.VillageCode = source.GetVillagecode();
  else
    row.TaxUnit = source.GetTaxunit();
  if (fromDefaults) {
    if constexpr (!village) {
      row.AdminFeeRate = source.GetDefaultadminfeerate();
      row.MinAdminFee = source.GetDefaultminadmin();
    }
    row.Treasurer[0] = source.GetTreasurer1();
    row.Treasurer[1] = source.GetTreasurer2();
    row.Treasurer[2] = source.GetTreasurer3();
    row.Treasurer[3] = source.GetTreasurer4();
  }
  // Taken over in both modes, unlike the values above. Only an exact "Y" counts.
  row.SummerSettlement = source.GetSummersettlementyn() == "Y";
  return row;
}

void InsertDefaultRow(const std::string& period, const TDefaultControlRow& row,
                      const TJxTaxcontrolHandlenulldatesResult& dates, TDateTime defermentExpiresDate,
                      TDateTime taxRollDate) {
  // Interest and penalty rates of a default row are fixed here; they come neither from the unit or
  // village nor from a source period, even when defaults are used.
  const Currency interestRate = Currency::FromUnits(1);
  const Currency penaltyRate = Currency::FromUnits(3);
  // Values go by position, in the same order as in the TaxunitcontrolIu call below. The leading 0
  // stands where that call passes a record ID, and the summer-settlement date stands where it
  // passes collectAuthDate.
  RequiredStorage().TaxunitcontrolI(
      0, row.TaxUnit, period, row.VillageCode, row.AdminFeeRate, row.MinAdminFee, dates.BEGININTERESTDATE,
      dates.BEGINPENALTYDATE, defermentExpiresDate, 0, interestRate, penaltyRate, "", 0, row.Treasurer[0],
      row.Treasurer[1], row.Treasurer[2], row.Treasurer[3], "N", taxRollDate, 0, 0, 0, "N",
      row.SummerSettlement ? dates.BEGININTERESTDATE : 0, "Y", Currency());
}

// The rows of one period, read inside the current work.
TViewTaxperiodsUnits* PeriodRows(const std::string& period) {
  // The result may be null, so the loops over it test for that before counting.
  return RequiredStorage().TViewTaxperiodsUnits_ByCreateSQL("from View_TaxPeriods_Units WHERE TaxPeriod = " +
                                                               TSystaxperiodDomain_AsSqlString(period));
}

// What a prior-year message becomes for the prior year.
std::string PriorYearMessage(const std::string& current, int64_t priorYear) {
  const std::string text = Trim(current);
  // A row without a message gets the standard sentence for the prior year.
  if (text.empty()) return std::to_string(priorYear) + kPriorYearSentence;
  const size_t blank = text.find(' ');
  int64_t leadingNumber = 0;
  // The first word is replaced whenever it parses as a number, whatever its size. With priorYear
  // 2023, "2022 taxes are due" becomes "2023 taxes are due", while "Taxes of 2022" stays. A text
  // without a blank, such as "2022", is kept too, and -1 does not count as a number.
  if (blank != std::string::npos && TryParseInteger(Trim(text.substr(0, blank)), leadingNumber) &&
      leadingNumber != -1)
    return std::to_string(priorYear) + " " + Trim(text.substr(blank + 1));
  return text;
}

// Shared by the check and the creation, so both refuse a missing source in the same words.
std::string MissingSourceMessage(const std::string& sourcePeriod) {
  return "The tax period " + sourcePeriod + " does not exist.";
}

// Why a year typed with four characters or more cannot make a period code
// (only the third and fourth are kept); empty when it can. Shorter texts are
// kept as they stand and judged by the code's own check.
std::string YearTextRefusal(const std::string& yearText) {
  const std::string year = Trim(yearText);
  if (year.size() < 4) return "";
  int64_t number = 0;
  const bool digits = std::all_of(year.begin(), year.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  // Nine digits give at most 999999999, which fits the int of the cast below; ten could overflow
  // it. The digit test also refuses signs, so "-2024" is not a year.
  if (!digits || year.size() > 9 || !TryParseInteger(year, number)) return year + " is not a year.";
  return TaxPeriodYearRefusal(static_cast<int>(number));
}

}  // namespace

// The row is kept as a plain pointer that this class does not delete, so it must outlive the
// rules. Null is allowed, which is why the getters below test FRow.
TTaxPeriodUnitBusinessRules::TTaxPeriodUnitBusinessRules(TTaxPeriodUnit* row) : TQVBusinessRules(row), FRow(row) {}

std::unique_ptr<TTaxPeriodUnitBusinessRules> TTaxPeriodUnitBusinessRules::CreateEmpty() {
  return std::make_unique<TTaxPeriodUnitBusinessRules>(nullptr);
}

std::string TTaxPeriodUnitBusinessRules::GetBillsYN() const {
  return FRow ? FRow->GetBillsexistyn() : std::string();
}

std::string TTaxPeriodUnitBusinessRules::GetReceiptsYN() const {
  return FRow ? FRow->GetReceiptsexistyn() : std::string();
}

std::string TTaxPeriodUnitBusinessRules::GetValuesdate() const {
  return FRow ? DateToString(FRow->GetValuesdate()) : std::string();
}

void TTaxPeriodUnitBusinessRules::ResetOwned() {
  TTaxPeriodUnit::ResetNameCaches();
}

std::string TTaxPeriodUnitBusinessRules::TaxPeriodCode(const std::string& season, const std::string& yearText) {
  // Characters after the fourth are dropped, so "20245" gives "24" just as "2024" does. That is
  // why YearTextRefusal has to judge the whole text and not the code.
  return season + (yearText.size() >= 4 ? yearText.substr(2, 2) : yearText);
}

bool TTaxPeriodUnitBusinessRules::IsValidTaxPeriod(const std::string& code, bool allowDenial) {
  if (Trim(code).empty()) return true;
  const char season = code[0];
  if (!(season == 'S' || season == 'W' || season == 'V' || (allowDenial && season == 'D'))) return false;
  int64_t year = 0;
  // Only characters two and three are read, so "S245" passes like "S24". For "S" alone substr
  // gives an empty text and does not throw. "S-1" is refused because -1 does not count as a year.
  return TryParseInteger(code.substr(1, 2), year) && year != -1;
}

bool TTaxPeriodUnitBusinessRules::CanCloneTaxPeriod(const std::string& newYear, const std::string& season,
                                                    const std::string& cloneFromYear, TDateTime taxRollDate,
                                                    TDateTime settlementDate) {
  const std::string newPeriod = TaxPeriodCode(season, newYear);
  const std::string sourcePeriod = TaxPeriodCode(season, cloneFromYear);
  TStringList& errors = GetValidateErrors();
  // Refusals of an earlier call would otherwise be reported again.
  errors.Clear();
  // Blank only when season and year are both blank; a season without a year gives "S" and goes on
  // to the format check.
  const bool blank = Trim(newPeriod).empty();
  if (blank) errors.Add("You must enter a the new tax period.");
  // Both codes begin with the same season, so their first characters can differ only when the
  // season is empty and the years supply them, as with "24" and "19".
  if (!Trim(sourcePeriod).empty() && newPeriod.substr(0, 1) != sourcePeriod.substr(0, 1))
    errors.Add("The new tax period must be of same the season as the existing tax period.");
  // Equal dates pass.
  if (settlementDate < taxRollDate) errors.Add("The Settlement Date may not be less than the Tax Roll Date.");
  for (const std::string& year : {newYear, cloneFromYear})
    if (const std::string refusal = YearTextRefusal(year); !refusal.empty()) errors.Add(refusal);
  // A season letter and two digits: a code of another length cannot be stored.
  if (!blank && !::IsValidTaxPeriod(newPeriod, true))
    errors.Add("The tax period must be S, V or W followed by the year.");
  if (!blank && RequiredStorage().TViewTaxperiods_ByPK(newPeriod) != nullptr)
    errors.Add("The tax period " + newPeriod + " already exists.");
  // No clone-from year means creation from defaults, which needs no source period.
  if (!Trim(cloneFromYear).empty() && RequiredStorage().TViewTaxperiods_ByPK(sourcePeriod) == nullptr)
    errors.Add(MissingSourceMessage(sourcePeriod));
  if (errors.Count() == 0) return true;
  // One refusal per line, in the order of the checks, without a line break before the first.
  std::string question;
  for (int i = 0; i < errors.Count(); ++i) question += (i > 0 ? "\r\n" : "") + errors[i];
  // Filled by the question but not read: with OK as the only button, the result is false either
  // way.
  int answer = 0;
  ForwardQuestion(this, question, answer, TMsgDlgButtons{mbOK});
  return false;
}

void TTaxPeriodUnitBusinessRules::CloneTaxPeriodUnit(const std::string& newYear, const std::string& season,
                                                     TDateTime taxRollDate, TDateTime settlementDate,
                                                     TDateTime defermentExpiresDate,
                                                     const std::string& cloneFromYear) {
  // Refused before the work is opened, so a bad year text throws with nothing started.
  for (const std::string& year : {newYear, cloneFromYear})
    if (const std::string refusal = YearTextRefusal(year); !refusal.empty()) throw EVNSBRException(refusal);
  const std::string newPeriod = TaxPeriodCode(season, newYear);
  TProcedureWork work(RequiredStorage());
  // The caller's defermentExpiresDate counts only when cloning; creation from defaults uses the
  // default date of the period.
  if (!Trim(cloneFromYear).empty())
    CloneFromTaxPeriod(newPeriod, TaxPeriodCode(season, cloneFromYear), taxRollDate, settlementDate,
                       defermentExpiresDate);
  else
    CloneFromDefaults(newPeriod, taxRollDate, settlementDate);
  // Needs the control rows written above, and gets the year text, not the code, because it
  // calculates with the number.
  UpdateTaxUnitControlMessages(newPeriod, newYear);
  work.Apply();
}

void TTaxPeriodUnitBusinessRules::CloneFromTaxPeriod(const std::string& newPeriod, const std::string& sourcePeriod,
                                                     TDateTime taxRollDate, TDateTime /*settlementDate*/,
                                                     TDateTime defermentExpiresDate) {
  // Taken from the codes and not from the typed years; with codes of 2022 and 2024 it is 2. It
  // moves the collectAuthDate of copied rows below.
  const int yearDifference = TaxPeriodToYear(newPeriod) - TaxPeriodToYear(sourcePeriod);
  const TJxTaxcontrolHandlenulldatesResult dates = PeriodDefaultDates(newPeriod);
  // 0 means that no date was given. The date reaches only the rows inserted at the end; copied
  // rows keep their own.
  if (defermentExpiresDate == 0) defermentExpiresDate = dates.DEFERMENTEXPIRESDATE;
  if (Trim(newPeriod).empty()) return;

  TStorage& storage = RequiredStorage();
  // Both lists are read before anything is written, though only the one that fits the season is
  // gone through at the end.
  TViewTaxunits* units = storage.TViewTaxunits_ByCreateAll();
  TViewVillages* villages = storage.TViewVillages_ByCreateAll();
  // Gone since it was checked (another workstation): nothing is created.
  if (storage.TViewTaxperiods_ByPK(sourcePeriod) == nullptr)
    throw std::runtime_error(MissingSourceMessage(sourcePeriod));
  TTaxPeriod source;
  source.SetTaxperiod(sourcePeriod);
  source.CloneToNewPeriodInWork(newPeriod, true, true, true);

  TViewTaxperiodsUnits* rows = PeriodRows(newPeriod);
  // Codes that already have a row in the new period; the last loops add default rows just for
  // codes missing here.
  std::set<std::string> unitsWithRow, villagesWithRow;
  const int newYear = TaxPeriodToYear(newPeriod);
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    const TCustomViewTaxperiodsUnit& row = *rows->GetItem(i);
    unitsWithRow.insert(row.GetTaxunit());
    villagesWithRow.insert(row.GetVillagecode());
    TDateTime collectAuthDate = row.GetCollectauthdate();
    // With newYear 2024 and yearDifference 2, 15 September 2022 becomes 15 September 2024, while a
    // date already in 2024 or later is left alone. Unset dates are not shifted.
    if (IsDateSet(collectAuthDate) && DecodeDate(collectAuthDate).year < newYear)
      collectAuthDate = AddYears(collectAuthDate, yearDifference);
    // Written back under the row's own record ID with the values it was read with, except for the
    // given taxRollDate, the shifted collectAuthDate and the fixed zeros. The arguments go by
    // position, so their order must be kept.
    storage.TaxunitcontrolIu(
        row.GetRecordID(), row.GetTaxunit(), row.GetTaxperiod(), row.GetVillagecode(), row.GetAdminfeerate(),
        row.GetMinadminfee(), row.GetBegininterestdate(), row.GetBeginpenaltydate(), row.GetDefermentexpiresdate(), 0,
        row.GetInterestrate(), row.GetPenaltyrate(), row.GetAdminfeedisburseto(), row.GetAdminfeetaxid(),
        row.GetSendpaymentto1(), row.GetSendpaymentto2(), row.GetSendpaymentto3(), row.GetSendpaymentto4(),
        row.GetInterestonadminfeeyn(), taxRollDate, 0, 0, 0, row.GetPenaltyonadminfeeyn(), collectAuthDate,
        row.GetXferpenaltyownrateyn(), row.GetXferpenaltyrate(), row.GetXferinterestownrateyn());
  }

  // A village period gets missing rows for villages only, any other period for tax units only.
  if (IsVillagePeriod(newPeriod)) {
    for (int i = 0; villages != nullptr && i < villages->Count(); ++i) {
      const TCustomViewVillage& village = *villages->GetItem(i);
      const std::string code = village.GetVillagecode();
      // The set holds codes as the rows gave them, so the search uses the untrimmed code; only the
      // test for "000" trims.
      if (Trim(code) == "000" || villagesWithRow.count(code) != 0) continue;
      // With false the row gets no treasurer lines and keeps the default rate and minimum of an
      // empty TDefaultControlRow.
      InsertDefaultRow(newPeriod, DefaultRowOf(village, false), dates, defermentExpiresDate, taxRollDate);
    }
  } else {
    for (int i = 0; units != nullptr && i < units->Count(); ++i) {
      const TCustomViewTaxunit& unit = *units->GetItem(i);
      const std::string code = unit.GetTaxunit();
      if (Trim(code) == "000" || unitsWithRow.count(code) != 0) continue;
      InsertDefaultRow(newPeriod, DefaultRowOf(unit, false), dates, defermentExpiresDate, taxRollDate);
    }
  }
}

void TTaxPeriodUnitBusinessRules::CloneFromDefaults(const std::string& newPeriod, TDateTime taxRollDate,
                                                    TDateTime /*settlementDate*/) {
  // A blank code ends here, before the default dates are asked for or anything is written.
  if (Trim(newPeriod).empty()) return;
  const TJxTaxcontrolHandlenulldatesResult dates = PeriodDefaultDates(newPeriod);
  TStorage& storage = RequiredStorage();
  storage.TaxperiodsIu(newPeriod, TaxPeriodToYear(newPeriod), dates.BILLINGDATE,
                       TTaxPeriod::DefaultDescription(newPeriod), "");
  if (IsVillagePeriod(newPeriod)) {
    // The codes are copied out first, so the loop that reads by key and inserts does not depend on
    // the list any more.
    std::vector<std::string> codes;
    TViewVillages* villages = storage.TViewVillages_ByCreateAll();
    for (int i = 0; villages != nullptr && i < villages->Count(); ++i)
      if (villages->GetItem(i)->GetVillagecode() != "000") codes.push_back(villages->GetItem(i)->GetVillagecode());
    // A village no longer found by its key is passed over without an error.
    for (const std::string& code : codes)
      if (const TCustomViewVillage* village = storage.TViewVillages_ByPK(code))
        InsertDefaultRow(newPeriod, DefaultRowOf(*village, true), dates, dates.DEFERMENTEXPIRESDATE,
                         taxRollDate);
  } else {
    // The same two steps for tax units, whose rows also take the default admin fee rate and
    // minimum.
    std::vector<std::string> codes;
    TViewTaxunits* units = storage.TViewTaxunits_ByCreateAll();
    for (int i = 0; units != nullptr && i < units->Count(); ++i)
      if (Trim(units->GetItem(i)->GetTaxunit()) != "000") codes.push_back(units->GetItem(i)->GetTaxunit());
    for (const std::string& code : codes)
      if (const TCustomViewTaxunit* unit = storage.TViewTaxunits_ByPK(code))
        InsertDefaultRow(newPeriod, DefaultRowOf(*unit, true), dates, dates.DEFERMENTEXPIRESDATE,
                         taxRollDate);
  }
}

void TTaxPeriodUnitBusinessRules::UpdateTaxUnitControlMessages(const std::string& period,
                                                               const std::string& yearText) {
  int64_t year = 0;
  if (!TryParseInteger(yearText, year)) year = 0;
  // The number is used as typed: "2024" gives 2023, but "24" gives 23.
  const int64_t priorYear = year - 1;
  TStorage& storage = RequiredStorage();

  // The period's prior-year messages, by control row, in one read.
  struct TMessageIDs {
    int32_t MessageID;
    int32_t UnitMessageRecordID;
    std::string Text;
  };
  std::map<int32_t, TMessageIDs> messages;
  TViewTaxesTaxbillmessage* found = storage.TViewTaxesTaxbillmessage_ByCreateSQL(
      "from VIEW_TAXES_TAXBILLMESSAGE where TAXPERIOD = " + TSystaxperiodDomain_AsSqlString(period) +
      " and MESSAGETYPE = " + TSystaxbillmessagetypeDomain_AsSqlString(kPriorYearMessage));
  for (int i = 0; found != nullptr && i < found->Count(); ++i) {
    const auto& message = *found->GetItem(i);
    // If a control row has several such messages, emplace keeps the first one read, and that is
    // the one updated.
    messages.emplace(message.GetRecordID(),
                     TMessageIDs{message.GetMessageId(), message.GetUnitmessagerecordid(), message.GetText()});
  }

  TViewTaxperiodsUnits* rows = PeriodRows(period);
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    const int32_t recordID = rows->GetItem(i)->GetRecordID();
    // -1 in both IDs marks a row that has no prior-year message yet.
    TMessageIDs ids{-1, -1, ""};
    if (auto it = messages.find(recordID); it != messages.end()) ids = it->second;
    // Only a missing message draws a new ID from the generator, so a repeated run keeps the IDs it
    // finds. The unit message's record ID is still passed as -1 for a new message.
    if (ids.MessageID < 0) ids.MessageID = storage.GenID("jx_taxbillmessages_id", 1);
    storage.QvTaxunitmessagesUi(ids.UnitMessageRecordID, recordID, kPriorYearMessage, ids.MessageID,
                                PriorYearMessage(ids.Text, priorYear));
  }
}

/*
 * Checks the entries of a tax-unit control row and spreads values to the other rows of its tax
 * period. The checks answer the first refusal together with the entry to focus, or nothing when
 * the entries pass, and leave the data as it is. The question and report functions build texts
 * alone, and an empty question means none is needed. CopyTaxRollDateToPeriod hands its clause and
 * binding to UpdateOtherRowsOfPeriod, which runs and commits the update. The date rules share one
 * notion of a set date, DateSet.
 */
#include "taxperiods/rules/tax_unit_control_checks.h"

#include <algorithm>
#include <functional>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/taxperiods/control_rates.h"

namespace {

// A missing date comes in two forms, 0 and the null date; both count as not set.
bool DateSet(TDateTime date) {
  return date != 0 && !IsNullDate(date);
}

// Turns the rate named by the shared rate check into the entry to focus. The page's entries have
// no transfer penalty rate, so that case shares the fallback with the minimum fee.
TControlEntry EntryOfRate(TControlRate rate) {
  switch (rate) {
    case TControlRate::AdminFeeRate:
      return TControlEntry::AdminFeeRate;
    case TControlRate::PenaltyRate:
      return TControlEntry::PenaltyRate;
    case TControlRate::InterestRate:
      return TControlEntry::InterestRate;
    case TControlRate::MinAdminFee:
    case TControlRate::XferPenaltyRate:
      break;
  }
  return TControlEntry::MinAdminFee;
}

// A set date that is not after the tax roll date.
bool NotAfterTaxRoll(TDateTime date, TDateTime taxRollDate) {
  // The tax roll date itself counts as too early: with a roll date of 1 July, 1 July is refused
  // and 2 July passes. A blank date is let through, for the caller to judge by the rate.
  return DateSet(date) && date <= taxRollDate;
}

}  // namespace

std::optional<TControlEntryRefusal> CheckTaxUnitControlEntries(const TTaxUnitControlEntries& e) {
  using R = TControlEntryRefusal;
  if (Trim(e.PaymentAddress).empty())
    return R{TControlEntry::PaymentAddress, "The Tax Bill Payment Address may not be blank."};
  TStringList addressLines;
  addressLines.SetText(e.PaymentAddress);
  // Five lines already fail here, and the loop then measures none of them. Otherwise it stops at
  // the first line over 40 bytes.
  bool addressFits = addressLines.Count() <= TaxUnitPaymentAddressLines;
  for (int i = 0; addressFits && i < addressLines.Count(); ++i)
    addressFits = addressLines[i].size() <= static_cast<size_t>(TaxUnitPaymentAddressLineLength);
  if (!addressFits)
    return R{TControlEntry::PaymentAddress,
             "The Tax Bill Payment Address holds at most 4 lines of at most 40 "
             "characters each."};
  // The fifth value stays empty because these entries hold no such rate. Negative rates leave
  // here, so the later tests for a rate above zero separate zero from positive.
  if (const auto rate = ControlRateBelowZero({e.AdminFeeRate, e.PenaltyRate, e.InterestRate, e.MinAdminFee, {}}))
    return R{EntryOfRate(rate->Rate), rate->Message};
  if (DateSet(e.SettlementDate)) {
    // Without this test a settlement date would be compared with an empty roll date and pass.
    if (!DateSet(e.TaxRollDate))
      return R{TControlEntry::SettlementDate, "Tax Roll Date must be set before a Settlement Date can be Validated"};
    if (e.SettlementDate <= e.TaxRollDate)
      return R{TControlEntry::SettlementDate, "The Settlement Date may not be less than the Tax Roll Date."};
  }
  if (NotAfterTaxRoll(e.InterestDate, e.TaxRollDate))
    return R{TControlEntry::InterestDate, "The Interest Date may not be less than the Tax Roll Date."};
  // A blank date is acceptable as long as the rate is zero; the penalty pair below follows the
  // same rule.
  if (e.InterestRate > Currency() && !DateSet(e.InterestDate))
    return R{TControlEntry::InterestDate, "The Interest Date may not be blank when you have an interest rate."};
  if (NotAfterTaxRoll(e.PenaltyDate, e.TaxRollDate))
    return R{TControlEntry::PenaltyDate, "The Penalty Date may not be less than the Tax Roll Date."};
  if (e.PenaltyRate > Currency() && !DateSet(e.PenaltyDate))
    return R{TControlEntry::PenaltyDate, "The Penalty Date may not be blank when you have a penalty rate."};
  // Both forms of a missing date become 0 so that the comparison below sees one value for them.
  const TDateTime penalty = DateSet(e.PenaltyDate) ? e.PenaltyDate : 0;
  const TDateTime interest = DateSet(e.InterestDate) ? e.InterestDate : 0;
  const TDateTime deferment = DateSet(e.DefermentDate) ? e.DefermentDate : 0;
  // The earlier of the two dates counts. With penalty on day 100 and interest on day 120, a
  // deferment on day 110 passes and one on day 90, or none, is refused. If either date is missing
  // the minimum is 0 and no deferment is needed.
  if (std::min(penalty, interest) > deferment)
    return R{TControlEntry::DefermentDate, "Deferment expire date must be after penalty or interest date."};
  return std::nullopt;
}

std::optional<TControlEntryRefusal> CheckTaxRollDateAgainstFirstReceipt(const std::string& taxUnit,
                                                                        const std::string& villageCode,
                                                                        const std::string& taxPeriod,
                                                                        TDateTime newTaxRollDate) {
  const TDateTime firstReceipt = RequiredStorage().JxEarliestreceiptdate(taxUnit, villageCode, taxPeriod);
  // The receipt's time of day is dropped: a first receipt on 5 March allows a roll date of 5 March
  // and refuses 6 March. Without any receipt there is no limit.
  if (!DateSet(firstReceipt) || newTaxRollDate <= DateOf(firstReceipt)) return std::nullopt;
  return TControlEntryRefusal{TControlEntry::TaxRollDate,
                              "The Tax Roll date may not be set to a date later than the first receipt for the "
                              "taxunit/village in period " +
                                  taxPeriod + ", which was issued on " + DateToString(firstReceipt) + "."};
}

std::string TaxRollDateChangeQuestion(TDateTime loadedTaxRollDate, TDateTime newTaxRollDate, TDateTime today) {
  // The question concerns a roll that is already active. With today 10 July and 1 July loaded,
  // removing the date or moving it to 11 July asks; moving it to 10 July or earlier does not.
  if (!DateSet(loadedTaxRollDate) || loadedTaxRollDate > today) return "";
  std::string warning;
  if (!DateSet(newTaxRollDate))
    warning = "Removing the tax roll date";
  else if (newTaxRollDate > today)
    warning = "Changing the tax roll date to " + DateToString(newTaxRollDate) + " (greater than today's date)";
  if (warning.empty()) return "";
  return warning +
         " will put the tax roll back into the pre-levy cycle and prohibit payments to be posted. Are you sure this "
         "is what you want to do?";
}

int UpdateOtherRowsOfPeriod(const std::string& setClause, const std::string& taxPeriod, const std::string& taxUnit,
                            const std::string& villageCode, const std::function<void(db::Statement&)>& bindSet) {
  TStorage& storage = RequiredStorage();
  // The update has a transaction of its own, so the commit below covers this statement and not
  // work the caller has open.
  db::Transaction own(storage.Database());
  own.Start();
  std::unique_ptr<db::Statement> update = storage.GetNewQuery(&own);
  // A row without the compared code does not satisfy the inequality: a tax
  // unit's values reach the other tax units, a village's the other villages.
  std::string sql = "update TAXUNITCONTROL set " + setClause + " where TAXPERIOD = :TAXPERIOD";
  // The same two tests guard the bindings below; they must stay in step, or a parameter is bound
  // that the text lacks or left unbound. With both codes blank no row of the period is excluded.
  if (!Trim(taxUnit).empty()) sql += " and TAXUNIT <> :TAXUNIT";
  if (!Trim(villageCode).empty()) sql += " and VILLAGECODE <> :VILLAGECODE";
  update->SetSql(sql);
  // Binding needs the SQL text in place. The clause becomes part of that text, so values belong in
  // bindSet under names other than TAXPERIOD, TAXUNIT and VILLAGECODE.
  bindSet(*update);
  update->ParamByName("TAXPERIOD").SetString(taxPeriod);
  if (!Trim(taxUnit).empty()) update->ParamByName("TAXUNIT").SetString(taxUnit);
  if (!Trim(villageCode).empty()) update->ParamByName("VILLAGECODE").SetString(villageCode);
  update->Execute();
  const int count = static_cast<int>(update->RowsAffected());
  update->Close();
  own.Commit();
  return count;
}

int CopyTaxRollDateToPeriod(const std::string& taxPeriod, const std::string& taxUnit, const std::string& villageCode,
                            TDateTime taxRollDate) {
  return UpdateOtherRowsOfPeriod("TAXROLLDATE = :TAXROLLDATE", taxPeriod, taxUnit, villageCode,
                                 [taxRollDate](db::Statement& update) {
                                   // A missing date is bound as null, so removing the tax roll
                                   // date can be copied too.
                                   if (DateSet(taxRollDate))
                                     update.ParamByName("TAXROLLDATE").SetDate(taxRollDate);
                                   else
                                     update.ParamByName("TAXROLLDATE").Clear();
                                 });
}

std::string TaxRollDateCopyReport(int count) {
  // Zero takes the general form: "Tax Roll Dates for 0 Tax Unit(s) have been updated."
  if (count == 1) return "Tax Roll Date for 1 Tax Unit has been updated.";
  return "Tax Roll Dates for " + std::to_string(count) + " Tax Unit(s) have been updated.";
}

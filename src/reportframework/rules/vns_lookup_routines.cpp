// The "VNS Routines" that read the tax database. Their own statements are
// prepared once per report run, with bound parameters, in a read-only
// transaction of the run that is rolled back when the run ends.
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxbills.h"
#include "data/models/views/view_taxreceiptchecks.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "data/procedures/procedure_results.h"
#include "reportframework/rules/vns_routine_functions.h"
#include "reportframework/rules/vns_routines.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace vns_routines {

namespace {

// Two sections: the first formats positive amounts and zero, the second negative ones with a
// leading minus.
const char* const MoneyFormat = "$#,0.00;-$#,0.00";

// Throws when no database is open, so the callers can use the storage without testing it.
TStorage& TaxStorage() {
  TStorage* storage = Storage();
  if (!storage || !storage->GetActive()) throw std::runtime_error("no tax database is open");
  return *storage;
}

// The run's statements by their text, in a transaction of their own.
class TLookupStatements {
 public:
  explicit TLookupStatements(TStorage& storage) : storage_(storage), transaction_(storage.GetNewTransaction()) {
    // Read-only access to committed data: with rec_version a row under change elsewhere is read in
    // its last committed version, and nowait means that a conflict fails at once.
    transaction_->SetParams({"read_committed", "rec_version", "nowait", "read"});
    transaction_->SetAutoStopAction(db::TransactionAction::None);
  }
  ~TLookupStatements() {
    // The statements were made on this transaction, so they go before it is rolled back.
    statements_.clear();
    if (transaction_->Active()) transaction_->Rollback();
  }

  // A statement enters the map only after Prepare succeeds, so a failed one is tried afresh next
  // time. The reference stays valid while others are added, since the map holds pointers. The
  // transparent comparison lets find take the string_view without building a string.
  db::Statement& Prepared(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
      std::unique_ptr<db::Statement> statement = storage_.GetNewQuery(transaction_.get());
      statement->SetSql(sql);
      statement->Prepare();
      found = statements_.emplace(std::string(sql), std::move(statement)).first;
    }
    return *found->second;
  }

 private:
  TStorage& storage_;
  std::unique_ptr<db::Transaction> transaction_;
  std::map<std::string, std::unique_ptr<db::Statement>, std::less<>> statements_;
};

// The statement of that text, prepared once for the run (or for this call
// when no run keeps it).
db::Statement& Lookup(CallContext& context, std::string_view sql) {
  if (!context.runResources) throw std::logic_error("a look-up runs only in a report run");
  static const std::string key = "VNS Routines lookups";
  std::shared_ptr<void>& kept = (*context.runResources)[key];
  // Made at the first look-up, so a report without any opens no transaction. The shared pointer to
  // void still remembers the real type, so the destructor with its rollback runs when the last
  // holder lets go.
  if (!kept) kept = std::make_shared<TLookupStatements>(TaxStorage());
  db::Statement& statement = std::static_pointer_cast<TLookupStatements>(kept)->Prepared(sql);
  // Ends whatever an earlier use left open, for instance one cut short by an exception, before new
  // parameters are bound.
  statement.Close();
  return statement;
}

// Takes an integer value or its text; blanks around the text are ignored, and text that is no
// number or does not fit 32 bits throws.
int32_t TaxBillIdArg(const CallArgs& args, size_t i) {
  if (args[i].Type() == report::ValueType::Integer) return static_cast<int32_t>(args[i].AsInteger());
  int64_t id = 0;
  if (!TryParseInteger(Trim(TextArg(args, i)), id) || id < INT32_MIN || id > INT32_MAX)
    throw std::invalid_argument("'" + TextArg(args, i) + "' is not a tax bill ID");
  return static_cast<int32_t>(id);
}

TDateTime DateArg(const CallArgs& args, size_t i) {
  TDateTime date = 0;
  if (!TryStrToDate(Trim(TextArg(args, i)), date))
    throw std::invalid_argument("'" + TextArg(args, i) + "' is not a date");
  return date;
}

// The three payoff dates as given, or all three by default when one is empty.
std::array<TDateTime, 3> PayoffDates(const CallArgs& args, size_t first) {
  // All three are tested for blanks before any is parsed, so an unreadable date beside an empty
  // one raises no error.
  for (size_t i = first; i < first + 3; ++i)
    if (Trim(TextArg(args, i)).empty()) return DefaultPayoffDates(TaxStorage().CurrentDate());
  return {DateArg(args, first), DateArg(args, first + 1), DateArg(args, first + 2)};
}

// The column list becomes part of the SQL, so each list has a prepared statement of its own; it
// comes from literals in the callers, while the values are bound. The statement is returned open,
// and the caller reads and closes it.
db::Statement& PayoffByYear(CallContext& context, const std::string& columns, int32_t bill,
                            const std::array<TDateTime, 3>& dates, int64_t beginYear, int64_t endYear) {
  db::Statement& q = Lookup(context, "select " + columns +
                                         " from JX_TAXPAY_PAYOFFBYYEAR_EXEC(:BILL, :DATE1, :DATE2, :DATE3, "
                                         ":BEGINYEAR, :ENDYEAR, 'N')");
  q.ParamByName("BILL").SetInt32(bill);
  q.ParamByName("DATE1").SetDate(dates[0]);
  q.ParamByName("DATE2").SetDate(dates[1]);
  q.ParamByName("DATE3").SetDate(dates[2]);
  q.ParamByName("BEGINYEAR").SetInt32(static_cast<int32_t>(beginYear));
  q.ParamByName("ENDYEAR").SetInt32(static_cast<int32_t>(endYear));
  q.Execute();
  return q;
}

// The two column names in which the variants of the bill totals differ.
struct TTotalsColumns {
  const char* Levy;
  const char* Penalty;
};

// A parcel's current bill totals; var arguments from `firstVar` on.
Value BillTotals(CallArgs& args, CallContext& context, bool withYears, TTotalsColumns columns) {
  const bool skipWhenDueZero = BooleanArg(args, 1);
  int64_t beginYear = withYears ? IntegerArg(args, 3) : 0;
  int64_t endYear = withYears ? IntegerArg(args, 4) : 0;
  // An end year of 0 means no upper limit, just as a begin year of 0 sets no lower one.
  if (endYear == 0) endYear = 9999;
  db::Statement& q = Lookup(context, "select * from QV_RPT_TBILLDETAIL_BYPRCL_EXEC(:PARCEL, :TAXABLE, 0)");
  q.ParamByName("PARCEL").SetString(TextArg(args, 0));
  q.ParamByName("TAXABLE").SetCurrency(MoneyArg(args, 2));
  std::array<Currency, 5> totals{};
  // In the order of the var arguments: each total is written back by its index here, so a change
  // of order would swap the results.
  const char* const names[5] = {columns.Levy, columns.Penalty, "INTEREST_CURRENT", "PAID_CURRENT", "TOTALDUE_WITHPIN"};
  for (q.Execute(); !q.Eof(); q.Next()) {
    // Leaves out the whole bill, its payments and interest included, not just its zero amount due.
    if (skipWhenDueZero && q.FieldByName("TOTALDUE_WITHPIN").AsCurrency() == Currency()) continue;
    const int64_t year = q.FieldByName("TAXYEAR").AsInteger();
    if (withYears && (year < beginYear || year > endYear)) continue;
    for (size_t i = 0; i < totals.size(); ++i)
      totals[i] = RoundCurrency(4, totals[i] + q.FieldByName(names[i]).AsCurrency());
  }
  q.Close();
  // The two year arguments take positions 3 and 4 and push the results from 3 to 5. With no
  // matching bill, all five are set to zero.
  const size_t firstVar = withYears ? 5 : 3;
  for (size_t i = 0; i < totals.size(); ++i) args.setVar(firstVar + i, Value::Money(totals[i]));
  return Value();
}

const TCustomViewTaxbill* BillByKey(int32_t bill) {
  return TaxStorage().TViewTaxbills_ByPK(bill);
}

// With anyCaseYes, "y" or " Yes " counts as well; without it only an exact "Y" does. No result
// means not transferable.
bool Transferable(int32_t bill, bool anyCaseYes) {
  const TWgIstransferrablebillResult* result = TaxStorage().WgIstransferrablebill(bill);
  if (!result) return false;
  if (!anyCaseYes) return result->ISTRANSFERRABLE == "Y";
  const std::string flag = UpperCase(Trim(result->ISTRANSFERRABLE));
  return flag == "Y" || flag == "YES";
}

}  // namespace

// True when the procedure yields at least one row for the bill. Unlike DelinquentBillTotals it has
// no default dates: an empty one throws in DateArg.
Value AnyDelinquentBills(CallArgs& args, CallContext& context) {
  db::Statement& q =
      PayoffByYear(context, "count(*)", TaxBillIdArg(args, 0), {DateArg(args, 1), DateArg(args, 2), DateArg(args, 3)},
                   IntegerArg(args, 4), IntegerArg(args, 5));
  const bool any = !q.Eof() && q.Fields(0).AsInteger() != 0;
  q.Close();
  return Value::Boolean(any);
}

Value CurrentTaxYear(CallArgs&, CallContext&) {
  // Uses the date that the storage gives, so the year turns on 1 April of that date.
  return Value::Integer(TaxYearOn(TaxStorage().CurrentDate()));
}

Value YearForTaxPeriod(CallArgs& args, CallContext& context) {
  db::Statement& q = Lookup(context, "select TAXYEAR from TAXPERIODS where TAXPERIOD = :PERIOD");
  q.ParamByName("PERIOD").SetString(TextArg(args, 0));
  q.Execute();
  // A period that is not in the table gives year 0.
  const int64_t year = q.Eof() ? 0 : q.Fields(0).AsInteger();
  q.Close();
  return Value::Integer(year);
}

Value GetParcelDistrictMult(CallArgs& args, CallContext& context) {
  db::Statement& q = Lookup(context,
                            "select FLATRATEMULTIPLIER from PARCELDISTRICTS where PARCELNBR = :PARCEL and "
                            "DISTRICTCODE = :DISTRICT");
  q.ParamByName("PARCEL").SetString(TextArg(args, 0));
  q.ParamByName("DISTRICT").SetString(TextArg(args, 1));
  q.Execute();
  // Read before the statement is closed; a parcel without that district gives zero.
  args.setVar(2, Value::Money(q.Eof() ? Currency() : q.Fields(0).AsCurrency()));
  q.Close();
  return Value();
}

Value GetTaxExemptCode(CallArgs& args, CallContext& context) {
  std::string code;
  int64_t id = 0;
  const std::string given = TextArg(args, 0);
  // The value is looked up as an exemption ID. Text that is not numeric or is too large for 32
  // bits runs no query and leaves the code empty.
  if (IsNumericStr(given) && TryParseInteger(given, id) && id <= INT32_MAX) {
    db::Statement& q = Lookup(context, "select TAXEXEMPTIONCODE from TAXESEXEMPTIONS where TAXEXEMPTIONID = :ID");
    q.ParamByName("ID").SetInt32(static_cast<int32_t>(id));
    q.Execute();
    if (!q.Eof()) code = q.Fields(0).AsString();
    q.Close();
  }
  args.setVar(1, Value::Text(code));
  return Value();
}

Value DelinquentBillTotals(CallArgs& args, CallContext& context) {
  db::Statement& q = PayoffByYear(context, "sum(TOTALPAY1), sum(TOTALPAY2), sum(TOTALPAY3)", TaxBillIdArg(args, 0),
                                  PayoffDates(args, 1), IntegerArg(args, 4), IntegerArg(args, 5));
  // The results follow the bill (0), the dates (1 to 3) and the years (4 and 5), so they go to 6,
  // 7 and 8.
  for (size_t i = 0; i < 3; ++i) args.setVar(6 + i, Value::Money(q.Eof() ? Currency() : q.Fields(i).AsCurrency()));
  q.Close();
  return Value();
}

Value JXTaxreceiptsTotals(CallArgs& args, CallContext& context) {
  return BillTotals(args, context, false, {"LEVY_CURRENT", "PENALTY_CURRENT"});
}

Value JXTaxreceiptsTotalsWithYear(CallArgs& args, CallContext& context) {
  return BillTotals(args, context, true, {"LEVY_CURRENT", "PENALTY_CURRENT"});
}

Value JXTaxreceiptsTotalsWithYearForVimley(CallArgs& args, CallContext& context) {
  // Filters and argument positions match JXTaxreceiptsTotalsWithYear; only the levy and penalty
  // columns differ.
  return BillTotals(args, context, true, {"LEVY_CURRENT_FOR_VIMLEY", "PENALTY_CURRENT_FOR_VIMLEY"});
}

// A const at namespace level is private to its source file unless declared extern first, as the
// included header does. GetReceiptCheckNbr reads the columns by position, so their order matters.
const char* const ReceiptCheckSql = "select CHECKNBR, CHECKAMOUNT from VIEW_TAXRECEIPTCHECKS where TAXRECEIPTID = :ID";

Value GetReceiptCheckNbr(CallArgs& args, CallContext& context) {
  db::Statement& q = Lookup(context, ReceiptCheckSql);
  q.Params(0).SetInt32(static_cast<int32_t>(IntegerArg(args, 0)));
  q.Execute();
  // Only the first row is read, even when a receipt has several checks; with none, the number is
  // empty and the amount zero.
  args.setVar(1, Value::Text(q.Eof() ? std::string() : q.Fields(0).AsString()));
  args.setVar(2, Value::Money(q.Eof() ? Currency() : q.Fields(1).AsCurrency()));
  q.Close();
  return Value();
}

Value GetLegalDescr(CallArgs& args, CallContext&) {
  const int64_t year = IntegerArg(args, 1);
  // Asks for the description as of the last day of the year, so 2023 means 31 December 2023; year
  // 0 passes a zero date instead.
  const TDateTime asOf = year == 0 ? 0 : EncodeDate(static_cast<int>(year), 12, 31);
  const TJxParcelAsoflegalExecResult* legal = TaxStorage().JxParcelAsoflegalExec(TextArg(args, 0), asOf, "");
  args.setVar(2, Value::Text(legal ? legal->TEXT : std::string()));
  return Value();
}

Value IsTransferrableBill(CallArgs& args, CallContext&) {
  return Value::Boolean(Transferable(static_cast<int32_t>(IntegerArg(args, 0)), true));
}

Value PayoffFormatIs(CallArgs&, CallContext&) {
  // The same format for every bill; the bill ID in the declaration is not read.
  return Value::Text(MoneyFormat);
}

Value PayoffFormatWithDateIs(CallArgs& args, CallContext&) {
  const int32_t bill = static_cast<int32_t>(IntegerArg(args, 0));
  const TCustomViewTaxbill* found = BillByKey(bill);
  const int year = found ? TaxPeriodToYear(found->GetTaxperiod()) : 0;
  const bool transferable = Transferable(bill, false);
  const TDateTime payoff = args[1].IsNull() ? 0 : args[1].AsDate();
  // For a bill of tax year 2023 the notice replaces the format from 1 March 2024 on, if the bill
  // is transferable. An unknown bill has year 0 and a null payoff date counts as 0, so both get
  // the money format.
  if (year > 0 && payoff >= EncodeDate(year + 1, 3, 1) && transferable) return Value::Text("Contact Treasurer");
  return Value::Text(MoneyFormat);
}

}  // namespace vns_routines

/*
 * Extends the denial bills report with recalculated interest, split by the denier, and with detail
 * lines for the items behind each bill. ShowFilterForm proposes a payoff date, the base class runs
 * the procedure, and CalculateLinePageNbrs then goes through the bills. For each bill it asks the
 * database for the interest at the first payoff date, writes the split back into the row, and
 * appends the items that carry interest to DenialDetail with their page and grand totals. The
 * recalculation runs in transactions that are rolled back, so its results live in the report
 * tables alone.
 */
#include "reports/rules/denials/jx_rpt_denia_settlement_intr_smry_exec.h"

#include <optional>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/denials/interest_page_totals.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

using report::ColumnType;
using report::Value;

std::string SummaryText(const report::Table& rows, const char* column) {
  const Value value = rows.current(column);
  return value.IsNull() ? std::string() : value.AsText();
}

}  // namespace

// The base class already adds a table named GrandTotals, so this one is called GrandTotals2.
// Tables is declared before the three references because they point into what it owns.
TVNSJXRptDeniaSettlementIntrSmryExec::TVNSJXRptDeniaSettlementIntrSmryExec(const std::string& fileName)
    : TVNSJXRptDenialsExec(fileName),
      Tables(std::make_unique<TQORRtmTables>(ReportStore().Database(), ReportDM->ReadTransaction())),
      GrandTotals2(Tables->AddMemTable("GrandTotals2")),
      PageTotals(Tables->AddMemTable("PageTotals")),
      DenialDetail(Tables->AddMemTable("DenialDetail")) {
  CreateMemoryTables();
}

void TVNSJXRptDeniaSettlementIntrSmryExec::CreateMemoryTables() {
  GrandTotals2.Data().defineColumns(InterestPortionTableColumns({}));
  PageTotals.Data().defineColumns(InterestPortionTableColumns({{"PageNumber", ColumnType::Integer, 0}}));
  PageTotals.Data().setIndex({{"PageNumber"}});
  DenialDetail.Data().defineColumns(InterestPortionTableColumns({{"PageNumber", ColumnType::Integer, 0},
                                                    {"LineNumber", ColumnType::Integer, 0},
                                                    {"ParcelNbr", ColumnType::String, 25},
                                                    {"OwnerNameLine1", ColumnType::String, 80},
                                                    {"TaxPeriod", ColumnType::String, 3},
                                                    {"DeniedBy", ColumnType::String, 1},
                                                    {"TaxPeriodYear", ColumnType::Integer, 0},
                                                    {"TaxableValue", ColumnType::Integer, 0}}));
  DenialDetail.Data().setIndex({{"PageNumber"}, {"LineNumber"}, {"ParcelNbr"}});
  for (TQORRtmTable* table : {&GrandTotals2, &DenialDetail}) ReportDM->Pipelines().addShared(table->Pipeline());
  // The page totals follow the pages of the detail lines, which are counted apart from the pages
  // of the bills.
  PageTotals.Pipeline().linkByFields(DenialDetail.Pipeline(), {"PageNumber"});
  ReportDM->Pipelines().addShared(PageTotals.Pipeline());
}

TVNSJXRptDeniaSettlementIntrSmryExec::~TVNSJXRptDeniaSettlementIntrSmryExec() = default;

bool TVNSJXRptDeniaSettlementIntrSmryExec::ShowFilterForm(TStringList& criteria) {
  TStringList years;
  LoadTaxPeriodYears(nullptr, nullptr, &years, "D");
  const int year = years.Count() > 0 ? WholeNumberOr0(years[0]) : 0;
  if (year != 0) {
    // The last day of February after the first listed tax year: 2023 gives 1 March 2024 less one
    // day, 29 February 2024. With no year listed both settings keep their values.
    InputOptions.DefaultPayoffDate = EncodeDate(year + 1, 3, 1) - 1;
    InputOptions.ExcludeNonTransferrable = true;
  }
  InputOptions.EnablePayoffDates = true;
  // The settings go in before the base call, because the base opens the dialog with them.
  return TVNSJXRptDenialsExec::ShowFilterForm(criteria);
}

void TVNSJXRptDeniaSettlementIntrSmryExec::OverrideColumnSelectList() {
  TVNSJXRptDenialsExec::OverrideColumnSelectList();
  SetColumnSelectList("*");
}

void TVNSJXRptDeniaSettlementIntrSmryExec::ExecuteProcedure() {
  // The base also computes its totals and removes duplicates here, so the totals use the interest
  // the procedure returned, before the recalculation overwrites it, and removed rows take no line
  // number.
  TVNSJXRptDenialsExec::ExecuteProcedure();
  CalculateLinePageNbrs();
}

void TVNSJXRptDeniaSettlementIntrSmryExec::EraseMemoryTables() {
  for (TQORRtmTable* table : {&GrandTotals2, &PageTotals, &DenialDetail}) table->Data().clear();
}

// Differs from the base's method of the same name: it splits a given amount instead of reading
// what was paid on the current bill. The shares come back as county, local, state, while the total
// tables hold local, county, state. No row from the procedure means three zeros.
void TVNSJXRptDeniaSettlementIntrSmryExec::CalculateIntDist(const std::string& deniedBy, Currency amount,
                                                            Currency& county, Currency& local, Currency& state) {
  county = local = state = Currency();
  db::Database& database = ReportStore().Database();
  db::Transaction transaction(database);
  transaction.SetParams({"read_committed", "rec_version", "read"});
  transaction.Start();
  try {
    db::Statement query(database, "select * from JX_RPT_DENIAL_INTDISTRIB(:Amount, :DeniedBy)", &transaction);
    query.ParamByName("Amount").SetCurrency(amount);
    query.ParamByName("DeniedBy").SetString(deniedBy);
    query.Execute();
    if (!query.Eof()) {
      county = query.FieldByName("countyinterestamt").AsCurrency();
      local = query.FieldByName("townshipinterestamt").AsCurrency();
      state = query.FieldByName("stateinterestamt").AsCurrency();
    }
    query.Close();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  transaction.Rollback();
}

void TVNSJXRptDeniaSettlementIntrSmryExec::CalculateLinePageNbrs() {
  EraseMemoryTables();
  TDateTime payoffDate = 0;
  if (!TryStrToDate(Trim(PayoffDates[0]), payoffDate)) payoffDate = 0;
  report::Table& rows = ReportDM->tblParcels();
  report::Table& details = DenialDetail.Data();
  report::Table& pages = PageTotals.Data();
  report::Table& grand = GrandTotals2.Data();
  const TInterestNumberingScope numbering(rows, ProgressForm.get());
  int billLine = 0, billPage = 1, detailLine = 0, detailPage = 1;
  db::Database& database = ReportStore().Database();
  for (rows.first(); !rows.eof(); rows.next()) {
    NextInterestLine(billLine, billPage);
    const std::string parcel = SummaryText(rows, "ParcelNbr");
    const std::string period = SummaryText(rows, "TaxPeriod");
    const std::string deniedBy = SummaryText(rows, "DeniedBy");
    const Value denialDate = rows.current("DenialDate");
    const Value bill = rows.current("TaxBillID");
    // Nothing of the recalculation is kept: the transaction is always rolled back.
    db::Transaction work(database);
    work.Start();
    try {
      Currency interest;
      db::Statement payoff(database, "select TOTALINTEREST from JX_TAXPAY_PAYINFULL_EXEC(:TaxBillID, :PayoffDate, 'N')",
                           &work);
      // A bill without an ID is looked up as 0. A lookup that returns no row stops the run with an
      // error naming parcel and period, after the rollback in the catch block.
      payoff.ParamByName("TaxBillID").SetInt32(static_cast<int32_t>(bill.IsNull() ? 0 : bill.AsInteger()));
      payoff.ParamByName("PayoffDate").SetDate(payoffDate);
      payoff.Execute();
      if (payoff.Eof())
        throw std::runtime_error("The denial bill of parcel " + parcel + " for " + period + " was not found.");
      interest = payoff.FieldByName("TOTALINTEREST").AsCurrency();
      payoff.Close();
      Currency county, local, state;
      CalculateIntDist(deniedBy, interest, county, local, state);
      rows.edit(rows.recNo())
          .set("LineNumber", Value::Integer(billLine))
          .set("PageNumber", Value::Integer(billPage))
          .set("Due_Interest", Value::Money(interest))
          .set("DUE_LOINTEREST", Value::Money(local))
          .set("DUE_COINTEREST", Value::Money(county))
          .set("DUE_STINTEREST", Value::Money(state))
          .post();
      db::Statement items(database,
                          "select r.TAXPERIOD, r.TAXABLE, r.INTEREST, p.TAXYEAR from WG_DENIAL_RECALCITEMS(:Parcel, "
                          ":DenialDate, :Period, 0, '', 0, 'N', :PaymentDate, 'Y') r "
                          "left join TAXPERIODS p on p.TAXPERIOD = r.TAXPERIOD",
                          &work);
      items.ParamByName("Parcel").SetString(parcel);
      // A null denial date leaves the parameter unbound.
      if (!denialDate.IsNull()) items.ParamByName("DenialDate").SetDate(denialDate.AsDate());
      items.ParamByName("Period").SetString(period);
      items.ParamByName("PaymentDate").SetDate(payoffDate);
      for (items.Execute(); !items.Eof(); items.Next()) {
        const Currency itemInterest = items.FieldByName("INTEREST").AsCurrency();
        // Items with zero or negative interest are dropped before the counter steps, so the detail
        // numbering has no gaps.
        if (!(itemInterest > Currency())) continue;
        NextInterestLine(detailLine, detailPage);
        Currency co, lo, st;
        CalculateIntDist(deniedBy, itemInterest, co, lo, st);
        details.append()
            .set("PageNumber", Value::Integer(detailPage))
            .set("LineNumber", Value::Integer(detailLine))
            .set("ParcelNbr", Value::Text(parcel))
            .set("OwnerNameLine1", Value::Text(SummaryText(rows, "OwnerNameLine1")))
            .set("DeniedBy", Value::Text(deniedBy))
            .set("TaxPeriodYear", Value::Integer(items.FieldByName("TAXYEAR").AsInteger()))
            .set("TaxableValue", Value::Integer(items.FieldByName("TAXABLE").AsInteger()))
            .set("TaxPeriod", Value::Text(Trim(items.FieldByName("TAXPERIOD").AsString())))
            .set("TotalInt", Value::Money(itemInterest))
            .set("LocalPortion", Value::Money(lo))
            .set("CountyPortion", Value::Money(co))
            .set("StatePortion", Value::Money(st))
            .post();
        // Reordered from CalculateIntDist's county, local, state to the order of
        // InterestPortionColumns; swapping two entries would put money under the wrong portion
        // without any error.
        const Currency amounts[4] = {itemInterest, lo, co, st};
        AddToInterestTotals(pages, grand, detailPage, amounts);
      }
      items.Close();
    } catch (...) {
      // Rolls back before rethrowing so that the transaction is ended; the numbering scope then
      // restores the rows.
      work.Rollback();
      throw;
    }
    work.Rollback();
    if (ProgressForm) {
      ProgressForm->IncrementBar();
      if (ProgressForm->CancelState() == TReportProgress::Cancelled) {
        // Cancel is noticed between bills, so a bill's details are complete before the loop ends.
        Completed = false;
        break;
      }
    }
  }
}
